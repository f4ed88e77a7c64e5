// Fuzz target: the script runner's lexer and parser on any text. A text either parses, each
// statement naming a line of the text, or fails with a syntax error naming a line of the text;
// nothing else may come out of the parser, and no text may crash it or overflow its stack.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "tools/corvane/ScriptError.h"
#include "tools/corvane/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace corvane::cli;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    ScriptParser parser;
    try {
        const Script script = parser.parse(text, "fuzz.script");
        int previous = 0;
        for (const Statement& s : script.statements) {
            if (s.line <= previous || s.line > lines) __builtin_trap();
            previous = s.line;
        }
    } catch (const ScriptError& e) {
        if (e.line() < 0 || e.line() > lines) __builtin_trap();
    }
    return 0;
}
