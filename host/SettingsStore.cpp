// The parts of the settings store every platform shares: the checks of names, and the escaping
// and file names of the INI-style files the POSIX store writes.
#include "host/SettingsStore.h"

#include "host/HostError.h"

namespace corvane::host {
namespace {

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// Works byte by byte, so UTF-8 sequences pass through unchanged. CR, LF and tab are tested before
// isControl, which would otherwise claim them for the hex form. A blank is escaped only as the
// first or last byte: " a b " becomes "\sa b\s".
std::string escape(std::string_view text, std::string_view specials) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool edge = i == 0 || i + 1 == text.size();
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (isControl(c)) {
            // Always two hex digits, high half first, as unescape reads exactly two: byte 0x1B
            // becomes "\x1B".
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c == ' ' && edge)
            out += "\\s";
        else if (specials.find(char(c)) != std::string_view::npos) {
            // The character follows its backslash as itself, so specials must not hold r, n, t, s
            // or x, which unescape reads as codes.
            out += '\\';
            out += char(c);
        } else
            out += char(c);
    }
    return out;
}

// Gives -1 for a character that is no hex digit, which unescape tests before it does arithmetic
// with the result.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

SettingsStore::SettingsStore() : folder_(defaultFolder()) {}

SettingsStore::SettingsStore(std::string folder) : folder_(std::move(folder)) {}

void SettingsStore::requireName(std::string_view what, std::string_view text) {
    if (text.empty()) {
        throw HostError(
            err::InvalidProcedureCall,
            "Invalid procedure call or argument: the setting's " + std::string(what) + " is empty");
    }
}

std::string SettingsStore::safeFileName(std::string_view app) {
    std::string name;
    for (char c : app) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_' || c == '.';
        // Works on bytes, so a two-byte UTF-8 letter becomes two underscores.
        name += keep ? c : '_';
    }
    // No leading dot: that rules out "." and ".." and hidden files alike; and no ".." inside.
    for (char& c : name) {
        if (c != '.') break;
        c = '_';
    }
    // Each test sees the replacement made just before it, so "a...b" becomes "a._.b": the third
    // dot no longer follows a dot.
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] == '.' && name[i - 1] == '.') name[i] = '_';
    }
    return name.empty() ? "_" : name;
}

std::string SettingsStore::escapeName(std::string_view text) {
    return escape(text, "=[];#");
}

// No specials here: "a=b" stays as it is in a value, while escapeName makes it "a\=b".
std::string SettingsStore::escapeValue(std::string_view text) {
    return escape(text, "");
}

// Reverses both escapeName and escapeValue. Malformed input never fails: a lone backslash at the
// end is kept, and an unknown code yields its character without the backslash, so "\x4" gives
// "x4". That same fallback restores "\\" and the escaped specials.
std::string SettingsStore::unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'r')
            out += '\r';
        else if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c == 's')
            out += ' ';
        else if (c == 'x' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                 hexDigit(text[i + 2]) >= 0) {
            out += char(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else
            out += c;
    }
    return out;
}

}  // namespace corvane::host
