// Lookup through FindResourceW in the module whose address range holds this code. The bytes stay
// valid while the module is loaded, which is as long as this code can run.
#include "host/win/ModuleResources.h"

#include <windows.h>

#include <cctype>
#include <string>

#include "host/win/Utf16.h"

namespace corvane::host::win {
namespace {

// Any function of this file: its address names the module.
void marker() {}

HMODULE codeModule() {
    HMODULE module = nullptr;
    if (!::GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&marker), &module)) {
        return nullptr;
    }
    return module;
}

// Resource compilers keep names in upper case, and FindResourceW compares them as given.
std::wstring upperName(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return widen(upper);
}

// A number small enough to be a resource's integer identifier, else 0.
WORD numericId(std::string_view id) {
    if (id.empty() || id.size() > 5) return 0;
    unsigned value = 0;
    for (char c : id) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
        value = value * 10 + unsigned(c - '0');
    }
    return value <= 0xFFFF ? WORD(value) : 0;
}

}  // namespace

std::span<const unsigned char> findModuleResource(std::string_view type, std::string_view id) {
    HMODULE module = codeModule();
    if (!module || type.empty() || id.empty()) return {};
    const std::wstring typeName = upperName(type), idName = upperName(id);
    const WORD number = numericId(id);
    HRSRC info = ::FindResourceW(module, number ? MAKEINTRESOURCEW(number) : idName.c_str(),
                                 typeName.c_str());
    if (!info) return {};
    HGLOBAL loaded = ::LoadResource(module, info);
    const DWORD size = ::SizeofResource(module, info);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return {};
    return {static_cast<const unsigned char*>(bytes), size};
}

}  // namespace corvane::host::win
