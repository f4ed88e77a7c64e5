// The error that stops a script: a syntax error, or a statement the run cannot go past. It is
// reported as "file:line: message" and the runner exits with status 2.
#pragma once

#include <stdexcept>
#include <string>

namespace corvane::cli {

class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}

    // The 1-based line of the script, 0 when the error belongs to no line.
    int line() const noexcept { return line_; }

private:
    int line_;
};

}  // namespace corvane::cli
