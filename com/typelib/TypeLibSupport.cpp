// Text, GUID, path and stdole helpers of the type library's writer and check.
#include "com/typelib/TypeLibSupport.h"

#include <windows.h>

#include <cstdio>
#include <stdexcept>

namespace corvane::com::typelib {

namespace {

// The OLE automation library's identity, version 2.0.
const GUID StdoleLibid = {0x00020430, 0x0000, 0x0000, {0xC0, 0x00, 0, 0, 0, 0, 0, 0x46}};

}  // namespace

std::wstring wide(std::string_view text) {
    // MultiByteToWideChar rejects a zero length, so empty text must return before the calls.
    if (text.empty()) return {};
    // The explicit byte count means the view needs no terminator, and n counts none either.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

std::string narrow(const wchar_t* text) {
    if (!text || !*text) return {};
    // Length -1 reads up to the terminator and counts it: "abc" gives n = 4, cut back to 3 below.
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    out.resize(size_t(n - 1));  // the terminator
    return out;
}

GUID guidOf(const std::string& uuid) {
    std::wstring braced = L"{" + wide(uuid) + L"}";
    GUID guid;
    // IIDFromString wants the braced form, 38 characters here; the length test comes first, so
    // text of another size never reaches it.
    if (uuid.size() != 36 || FAILED(::IIDFromString(braced.c_str(), &guid))) {
        throw std::runtime_error("not a GUID: " + uuid);
    }
    return guid;
}

std::string guidText(const GUID& g) {
    // Holds the 36 characters and the terminator.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                  g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

std::wstring windowsPath(const std::string& path) {
    // Only a leading slash triggers the rewrite: "/a/b.tlb" becomes "Z:\a\b.tlb", while "a/b.tlb"
    // keeps its slash.
    if (path.empty() || path[0] != '/') return wide(path);
    std::wstring out = L"Z:" + wide(path);
    for (wchar_t& c : out) {
        if (c == L'/') c = L'\\';
    }
    return out;
}

ITypeLib* loadStdole() {
    ITypeLib* lib = nullptr;
    // On success the caller owns one reference and must Release it.
    if (SUCCEEDED(::LoadRegTypeLib(StdoleLibid, 2, 0, LOCALE_NEUTRAL, &lib))) return lib;
    if (SUCCEEDED(::LoadTypeLib(L"stdole2.tlb", &lib))) return lib;
    return nullptr;
}

}  // namespace corvane::com::typelib
