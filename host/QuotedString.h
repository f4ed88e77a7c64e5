// Text written as a script string literal: in quotes, "" for a quote, and line breaks as the
// joined constants (" & vbCrLf & ", " & vbCr & ", " & vbLf & "), so that one line of output
// holds one value and reads back as the same text.
#pragma once

#include <string>
#include <string_view>

namespace corvane::host {

std::string quoteString(std::string_view text);

}  // namespace corvane::host
