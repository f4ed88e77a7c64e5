// Parses scripts into statements. The parser knows the variables declared so far and the named
// constants, so it tells a variable assignment from a property put and a printed variable from
// a member read, and reports a name that is neither as a syntax error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/corvane/Script.h"
#include "tools/corvane/ScriptConstants.h"

namespace corvane::cli {

class ScriptParser {
public:
    explicit ScriptParser(const ScriptConstants& constants = ScriptConstants::standard());

    // Parses a whole script (UTF-8, an optional byte order mark, LF or CR LF line ends). Throws
    // ScriptError with the line of the first syntax error.
    Script parse(std::string_view text, std::string fileName);
    // Parses one line; nullopt for a blank or comment line. Variables declared by earlier lines
    // stay declared.
    std::optional<Statement> parseLine(std::string_view line, int lineNumber);

private:
    const ScriptConstants& constants_;
    std::vector<std::string> variables_;
};

}  // namespace corvane::cli
