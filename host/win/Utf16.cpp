// UTF-8 and UTF-16 through the system's own conversions, which replace what they cannot read.
#include "host/win/Utf16.h"

#include <windows.h>

namespace corvane::host::win {

std::wstring widen(std::string_view text) {
    // The conversion call rejects a length of zero, so empty text is answered here.
    if (text.empty()) return {};
    // The first call only measures. Because the length is passed, text needs no closing NUL and
    // none is counted: the two bytes of "é" give n = 1.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

std::string narrow(std::wstring_view text) {
    if (text.empty()) return {};
    // For CP_UTF8 the last two arguments must be null, or the call fails.
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 0), '\0');
    if (n > 0) {
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr,
                              nullptr);
    }
    return out;
}

std::string systemErrorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, hence
    // the cast and the LocalFree. IGNORE_INSERTS leaves marks such as %1 as they are, since no
    // arguments are supplied.
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (n == 0 || !buffer) return {};
    std::wstring text(buffer, n);
    ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    return narrow(text);
}

}  // namespace corvane::host::win
