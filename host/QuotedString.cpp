// Script string literals for output lines.
#include "host/QuotedString.h"

namespace corvane::host {

// Copies the text in one pass, doubling quotes and closing and reopening the literal around each
// line break; CR LF is tested before a lone CR, so the pair becomes one vbCrLf.
std::string quoteString(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            out += "\"\"";
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\" & vbCrLf & \"";
            ++i;
        } else if (c == '\r') {
            out += "\" & vbCr & \"";
        } else if (c == '\n') {
            out += "\" & vbLf & \"";
        } else {
            out += c;
        }
    }
    return out + '"';
}

}  // namespace corvane::host
