// The run command.
#include "tools/corvane/RunCommand.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "core/StepTrace.h"
#include "host/HostError.h"
#include "host/SceneDump.h"
#include "tools/corvane/ScriptError.h"
#include "tools/corvane/ScriptParser.h"
#include "tools/corvane/ScriptRunner.h"
#include "tools/corvane/ViewSupport.h"

namespace corvane::cli {

// Options are stored as they are read, so after an error message the struct may be partly filled.
// A repeated option overwrites the earlier value.
std::string parseRunOptions(const std::vector<std::string>& args, RunOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again. With "--dump x.txt" at positions 1 and 2, i becomes 2 and the loop goes
        // on at 3. The value is not checked for leading dashes: "--dump --png" names the file
        // "--png".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--metrics") {
            if (!value(v)) return "--metrics needs fixed or font";
            if (v == "fixed") {
                options.metrics = RunOptions::Metrics::Fixed;
            } else if (v == "font") {
                options.metrics = RunOptions::Metrics::Font;
            } else {
                return "--metrics takes fixed or font, not '" + v + "'";
            }
        } else if (a == "--dump") {
            if (!value(v)) return "--dump needs a file name";
            options.dump = v;
        } else if (a == "--png") {
            if (!value(v)) return "--png needs a file name";
            options.png = v;
        } else if (a == "--window") {
            options.window = true;
        } else if (a == "--trace-steps") {
            // This test must follow the known options, since they start with two dashes as well.
            // An argument with a single dash falls through and counts as the script name.
            options.traceSteps = true;
        } else if (a.starts_with("--")) {
            return "unknown option '" + a + "'";
        } else if (options.script.empty()) {
            options.script = a;
        } else {
            return "only one script can run, not '" + options.script + "' and '" + a + "'";
        }
    }
    if (options.script.empty()) return "the script to run is missing";
    return {};
}

// Binary mode leaves line ends as they are in the file, so a carriage return before a newline
// reaches the caller. A file that cannot be opened leaves text untouched.
bool readTextFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void openWindow(ScriptRunner& runner, const std::string& noWindow, std::ostream& out,
                std::ostream& err) {
    // Flushed first so that the script's lines come before any message on err. A window that does
    // not open gives only a message: the function returns nothing, so the exit status stays the
    // same.
    out.flush();
    if (!noWindow.empty()) {
        err << "corvane: " << noWindow << '\n';
    } else if (!runWindow(runner)) {
        err << "corvane: the script unloaded the form: the window was not opened\n";
    }
    out.flush();
}

int runScript(const RunOptions& options, std::ostream& out, std::ostream& err) {
    std::string text;
    if (!readTextFile(options.script, text)) {
        err << "corvane: cannot read the script " << options.script << '\n';
        return ExitStopped;
    }
    // Checked before the script runs, so a picture that cannot be made stops the command before
    // any statement takes effect.
    if (options.png && !haveView()) {
        err << "corvane: --png needs the Qt view, and this build has none\n";
        return ExitStopped;
    }
    // The window needs its widget application before anything measures text.
    const std::string noWindow = options.window ? prepareWindow() : std::string();
    // Declared outside the try block so that it outlives the runner, which is given a reference to
    // it.
    std::unique_ptr<host::TextMetrics> metrics;
    if (options.metrics == RunOptions::Metrics::Fixed) {
        metrics = std::make_unique<host::FixedTextMetrics>();
    } else {
        metrics = makeFontMetrics();
    }
    // The trace goes to the run's error stream, each line after the output lines before it.
    core::StepTraceWriter trace(err, &out);
    // Stays empty unless steps are to be traced. Declared after the trace writer, it is destroyed
    // before the writer it points to.
    std::optional<core::ScopedStepObserver> tracing;
    if (options.traceSteps) tracing.emplace(&trace);
    try {
        const Script script = ScriptParser().parse(text, options.script);
        ScriptRunner runner(out, *metrics);
        runner.run(script);
        int status = ExitOk;
        // Each output catches its own HostError, so a dump that fails still lets the picture be
        // written and the window open. The failure shows only in the status, which becomes 1.
        auto finalOutput = [&](auto&& write) {
            try {
                write();
            } catch (const host::HostError& e) {
                out.flush();
                err << "corvane: " << e.description() << '\n';
                status = ExitOutputFailed;
            }
        };
        if (options.dump) {
            finalOutput(
                [&] { host::writeSceneDumpFile(runner.control().surface(), *options.dump); });
        }
        if (options.png) {
            finalOutput([&] { renderPng(runner.control().surface(), *options.png); });
        }
        // Opened after the files are written, so they show the ribbon as the script left it,
        // without what the user does in the window.
        if (options.window) openWindow(runner, noWindow, out, err);
        runner.terminate();
        out.flush();
        return status;
    } catch (const ScriptError& e) {
        // Lines the script wrote before the error are kept and go out ahead of the message.
        out.flush();
        err << options.script << ':' << e.line() << ": " << e.what() << '\n';
        return ExitStopped;
    }
}

}  // namespace corvane::cli
