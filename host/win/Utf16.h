// Text between the library's UTF-8 and the UTF-16 of the Windows API, and the system's own
// message texts.
#pragma once

#include <string>
#include <string_view>

namespace corvane::host::win {

// Each sequence that is not valid UTF-8 becomes U+FFFD.
std::wstring widen(std::string_view text);
// Each unpaired surrogate becomes U+FFFD.
std::string narrow(std::wstring_view text);

// FormatMessage's text for a system error code without its closing line break, or "" when the
// system has none.
std::string systemErrorText(unsigned long code);

}  // namespace corvane::host::win
