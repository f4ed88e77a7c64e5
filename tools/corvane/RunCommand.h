// corvane run SCRIPT [--metrics fixed|font] [--dump FILE] [--png FILE] [--window] [--trace-steps]:
// reads and parses the script, runs it, writes the scene dump and the picture it was asked for,
// then shows the control in the desktop window until the window is closed. The step trace goes
// to the error stream, one line for each step the control skipped.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace corvane::cli {

class ScriptRunner;

struct RunOptions {
    enum class Metrics { Fixed, Font };
    std::string script;
    Metrics metrics = Metrics::Font;
    std::optional<std::string> dump;
    std::optional<std::string> png;
    bool window = false;
    bool traceSteps = false;
};

// Exit statuses of the commands.
inline constexpr int ExitOk = 0;
inline constexpr int ExitOutputFailed = 1;  // the dump or picture asked for could not be written
inline constexpr int ExitStopped = 2;       // bad command line, unreadable script, syntax error

// Reads the arguments that follow "run"; returns a message for the first one it cannot use,
// or "" when all are good.
std::string parseRunOptions(const std::vector<std::string>& args, RunOptions& options);

// Runs a script with its output lines to out and messages to err; returns the exit status.
int runScript(const RunOptions& options, std::ostream& out, std::ostream& err);

// Reads a whole text file; false when it cannot be read.
bool readTextFile(const std::string& path, std::string& text);

// Opens the desktop window on the runner's control after a script when it can, else writes the
// one line that says why it did not (no display, no view, the script unloaded the form).
// noWindow is what prepareWindow said.
void openWindow(ScriptRunner& runner, const std::string& noWindow, std::ostream& out,
                std::ostream& err);

}  // namespace corvane::cli
