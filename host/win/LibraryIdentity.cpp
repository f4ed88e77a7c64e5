// Finds the library's file through the module that holds this code: the DLL when the library is
// one, else the program it is linked into.
#include "host/LibraryIdentity.h"

#include <windows.h>

#include <vector>

#include "host/win/Utf16.h"

namespace corvane::host {
namespace {

// Any function of this file: its address says which module holds the library.
void marker() {}

}  // namespace

std::string LibraryIdentity::moduleFile() {
    HMODULE module = nullptr;
    if (!::GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&marker), &module)) {
        module = nullptr;  // the program's own file
    }
    // A long path may not fit at first: the buffer grows until the whole name does.
    for (DWORD size = MAX_PATH;; size *= 2) {
        std::vector<wchar_t> buffer(size);
        const DWORD n = ::GetModuleFileNameW(module, buffer.data(), size);
        if (n == 0) return {};
        if (n < size) return win::narrow(std::wstring_view(buffer.data(), n));
        if (size >= 32768) return {};
    }
}

}  // namespace corvane::host
