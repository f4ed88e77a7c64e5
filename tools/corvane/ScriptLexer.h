// Splits a script line into tokens: names (dotted, as Host.Form.Left), string and number
// literals, and the punctuation of the statement forms. A line that starts with ' or # is a
// comment, and ' starts a comment after a statement.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane::cli {

struct Token {
    enum class Kind {
        Name,
        String,
        Number,
        Comma,
        Equals,
        Ampersand,
        Question,
        LParen,
        RParen,
        Minus,
        End
    };
    Kind kind = Kind::End;
    std::string text;          // a name as written, or the value of a string literal
    double number = 0;         // the value of a number literal, without its sign
    char suffix = 0;           // a number's type suffix: '%', '&', '!', '#', or 0
    bool whole = false;        // a number written without a decimal point or an exponent
    int column = 1;            // 1-based, for messages
    bool spaceBefore = false;  // blanks separate it from the token before
};

class ScriptLexer {
public:
    // The tokens of one line, ended by an End token. Throws ScriptError naming lineNumber for
    // an unterminated string, a malformed number or a character the language does not use.
    static std::vector<Token> lexLine(std::string_view line, int lineNumber);
};

// A short description of a token for messages: "'='", "string \"abc\"", "end of line".
std::string describeToken(const Token& token);

}  // namespace corvane::cli
