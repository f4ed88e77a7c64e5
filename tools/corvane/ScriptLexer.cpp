// Tokens of one script line.
#include "tools/corvane/ScriptLexer.h"

#include <cstdlib>

#include "tools/corvane/ScriptError.h"

namespace corvane::cli {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isNameChar(char c) {
    return isNameStart(c) || isDigit(c);
}

// Reads the line once from left to right with pos_ as the only cursor. Each token method starts
// with pos_ on the token's first character and leaves it just past the last one. The line is held
// as a view, so its text must outlive the lexer; the tokens copy what they need.
class LineLexer {
public:
    LineLexer(std::string_view line, int lineNumber) : s_(line), line_(lineNumber) {}

    std::vector<Token> run() {
        std::vector<Token> out;
        size_t first = 0;
        while (first < s_.size() && isBlank(s_[first])) ++first;
        // A # is a comment mark only as the first non-blank character, because later in a line it
        // is the suffix of a Double. Moving pos_ to the end skips the loop, so a comment line
        // gives just the End token, like a blank one.
        if (first < s_.size() && (s_[first] == '\'' || s_[first] == '#')) pos_ = s_.size();
        bool space = false;
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (isBlank(c)) {
                ++pos_;
                space = true;
                continue;
            }
            if (c == '\'') break;
            Token t;
            t.column = int(pos_) + 1;
            // The parser needs this to tell Name(a) from Name (a), which pass their arguments
            // differently.
            t.spaceBefore = space;
            space = false;
            if (isNameStart(c)) {
                name(t);
            } else if (isDigit(c) || (c == '.' && pos_ + 1 < s_.size() && isDigit(s_[pos_ + 1]))) {
                number(t);
            } else if (c == '"') {
                string(t);
            } else {
                punctuation(t, c);
            }
            out.push_back(std::move(t));
        }
        Token end;
        // The list always ends with an End token, so even a blank line gives one token and the
        // parser can look at the current token without a bounds check.
        end.column = int(s_.size()) + 1;
        out.push_back(end);
        return out;
    }

private:
    [[noreturn]] void fail(const std::string& message) const { throw ScriptError(line_, message); }

    // A name, with dotted parts joined: Host.ImageList.Add is one name.
    void name(Token& t) {
        t.kind = Token::Kind::Name;
        const size_t start = pos_;
        for (;;) {
            while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
            if (pos_ < s_.size() && s_[pos_] == '.') {
                // Each dot must lead into another name part, so "Host." and "Host.1" are refused
                // here and no name token ever ends in a dot.
                if (pos_ + 1 >= s_.size() || !isNameStart(s_[pos_ + 1])) {
                    fail("a name is needed after '.' in '" +
                         std::string(s_.substr(start, pos_ + 1 - start)) + "'");
                }
                ++pos_;
                continue;
            }
            break;
        }
        t.text = std::string(s_.substr(start, pos_ - start));
    }

    void number(Token& t) {
        t.kind = Token::Kind::Number;
        const size_t start = pos_;
        bool whole = true;
        while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
        if (pos_ < s_.size() && s_[pos_] == '.') {
            whole = false;
            ++pos_;
            while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            // The exponent is scanned with a separate index, and pos_ moves only once a digit is
            // found. An exponent also clears whole, so 1e3 becomes a Double although its value is
            // a whole number.
            size_t e = pos_ + 1;
            if (e < s_.size() && (s_[e] == '+' || s_[e] == '-')) ++e;
            if (e >= s_.size() || !isDigit(s_[e])) {
                fail("malformed number '" + std::string(s_.substr(start, e - start)) + "'");
            }
            while (e < s_.size() && isDigit(s_[e])) ++e;
            pos_ = e;
            whole = false;
        }
        const std::string digits(s_.substr(start, pos_ - start));
        t.number = std::strtod(digits.c_str(), nullptr);
        t.whole = whole;
        // An & touching the digits is the Long suffix, not the join sign. So 1 & 2 gives three
        // tokens, while 1&2 takes the & as a suffix, meets the 2 and fails below as a malformed
        // number.
        if (pos_ < s_.size() &&
            (s_[pos_] == '%' || s_[pos_] == '&' || s_[pos_] == '!' || s_[pos_] == '#')) {
            t.suffix = s_[pos_++];
        }
        // Catches what runs on after a complete number: 12abc, or 1.2.3, where 1.2 has been read
        // and a second dot follows. The message quotes the whole run.
        if (pos_ < s_.size() && (isNameChar(s_[pos_]) || s_[pos_] == '.')) {
            size_t end = pos_;
            while (end < s_.size() && (isNameChar(s_[end]) || s_[end] == '.')) ++end;
            fail("malformed number '" + std::string(s_.substr(start, end - start)) + "'");
        }
        t.text = std::string(s_.substr(start, pos_ - start));
    }

    // "text" with "" standing for one quote.
    void string(Token& t) {
        t.kind = Token::Kind::String;
        ++pos_;
        for (;;) {
            if (pos_ >= s_.size()) fail("unterminated string");
            const char c = s_[pos_++];
            // A quote ends the string unless another follows at once. For "a""b" the text becomes
            // a"b, and for "" it stays empty.
            if (c != '"') {
                t.text += c;
            } else if (pos_ < s_.size() && s_[pos_] == '"') {
                t.text += '"';
                ++pos_;
            } else {
                return;
            }
        }
    }

    void punctuation(Token& t, char c) {
        switch (c) {
            case ',':
                t.kind = Token::Kind::Comma;
                break;
            case '=':
                t.kind = Token::Kind::Equals;
                break;
            case '&':
                t.kind = Token::Kind::Ampersand;
                break;
            case '?':
                t.kind = Token::Kind::Question;
                break;
            case '(':
                t.kind = Token::Kind::LParen;
                break;
            case ')':
                t.kind = Token::Kind::RParen;
                break;
            case '-':
                t.kind = Token::Kind::Minus;
                break;
            default: {
                // A UTF-8 sequence is named whole, not by its first byte.
                size_t end = pos_ + 1;
                // Continuation bytes have the form 10xxxxxx. For é, the bytes C3 A9, end moves
                // from pos_ + 1 to pos_ + 2, so the message shows the whole character.
                while (end < s_.size() && (static_cast<unsigned char>(s_[end]) & 0xC0) == 0x80)
                    ++end;
                fail("unexpected character '" + std::string(s_.substr(pos_, end - pos_)) + "'");
            }
        }
        t.text = std::string(1, c);
        ++pos_;
    }

    std::string_view s_;
    int line_;
    size_t pos_ = 0;
};

}  // namespace

std::vector<Token> ScriptLexer::lexLine(std::string_view line, int lineNumber) {
    return LineLexer(line, lineNumber).run();
}

std::string describeToken(const Token& token) {
    switch (token.kind) {
        case Token::Kind::Name:
            return "'" + token.text + "'";
        case Token::Kind::String:
            return "string \"" + token.text + "\"";
        case Token::Kind::Number:
            return "number " + token.text;
        case Token::Kind::End:
            return "end of line";
        default:
            return "'" + token.text + "'";
    }
}

}  // namespace corvane::cli
