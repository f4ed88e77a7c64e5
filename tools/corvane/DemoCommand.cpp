// The demo command: one run of the demo script per theme, each with the theme set before the
// ribbon is built, so the three pictures show the same ribbon in its three looks.
#include "tools/corvane/DemoCommand.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include "host/HostError.h"
#include "tools/corvane/RunCommand.h"
#include "tools/corvane/ScriptError.h"
#include "tools/corvane/ScriptParser.h"
#include "tools/corvane/ScriptRunner.h"
#include "tools/corvane/ViewSupport.h"

namespace corvane::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* DemoRelative = "examples/demo.script";
constexpr const char* BuiltInDemoName = "demo.script (built in)";
constexpr const char* OutFolder = "out";

struct ThemeRun {
    const char* constant;  // the ThemeEnum member the run sets
    const char* file;
};
constexpr ThemeRun Themes[] = {
    {"Blue", "demo-blue.png"}, {"Black", "demo-black.png"}, {"Silver", "demo-silver.png"}};

// The script with "Theme = <constant>" as the first statement that reaches the control, after
// the host statements that prepare the form and the image list. Setting the theme first matters:
// pieces already laid out keep the pictures they were made with until the next layout.
Script withTheme(const Script& script, const std::string& constant) {
    Script themed = script;
    std::optional<Statement> set = ScriptParser().parseLine("Theme = " + constant, 0);
    auto at =
        std::find_if(themed.statements.begin(), themed.statements.end(), ScriptRunner::usesControl);
    themed.statements.insert(at, std::move(*set));
    return themed;
}

int countErrorLines(const std::string& output) {
    int n = 0;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("error ")) ++n;
    }
    return n;
}

}  // namespace

DemoScript findDemoScript() {
    std::error_code ec;
    if (fs::is_regular_file(DemoRelative, ec)) {
        DemoScript found{DemoRelative, {}};
        if (readTextFile(DemoRelative, found.text)) return found;
    }
    return {BuiltInDemoName, std::string(builtInDemoScript())};
}

int runDemo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool window = false;
    for (const std::string& a : args) {
        if (a == "--window") {
            window = true;
        } else {
            err << "corvane: demo takes only --window, not '" << a << "'\n";
            return ExitStopped;
        }
    }
    const DemoScript demo = findDemoScript();
    const std::string& scriptPath = demo.path;
    const std::string& text = demo.text;
    if (!haveView()) {
        err << "corvane: the demo renders PNG pictures, which needs the Qt view, and this build "
               "has none; `corvane run "
            << scriptPath << " --dump FILE` writes its scene dump instead\n";
        return ExitOutputFailed;
    }
    std::error_code ec;
    fs::create_directories(OutFolder, ec);
    if (ec) {
        err << "corvane: cannot make the folder " << OutFolder << ": " << ec.message() << '\n';
        return ExitOutputFailed;
    }

    Script script;
    try {
        script = ScriptParser().parse(text, scriptPath);
    } catch (const ScriptError& e) {
        err << scriptPath << ':' << e.line() << ": " << e.what() << '\n';
        return ExitStopped;
    }
    // The window needs its widget application before anything measures text.
    const std::string noWindow = window ? prepareWindow() : std::string();
    const std::unique_ptr<host::TextMetrics> metrics = makeFontMetrics();
    int failedCalls = 0;
    // The first theme's run stays for the window, its lines going to the output from then on.
    std::ostringstream firstLog;
    std::ostream firstLines(firstLog.rdbuf());
    std::unique_ptr<ScriptRunner> shown;
    out << "Rendered the demo ribbon of " << scriptPath << ":\n";
    for (const ThemeRun& theme : Themes) {
        const bool first = &theme == &Themes[0];
        const fs::path png = fs::path(OutFolder) / theme.file;
        std::ostringstream log;
        try {
            auto runner = std::make_unique<ScriptRunner>(first ? firstLines : log, *metrics);
            runner->run(withTheme(script, theme.constant));
            renderPng(runner->control().surface(), png.string());
            if (first && window) shown = std::move(runner);
        } catch (const ScriptError& e) {
            err << scriptPath << ':' << e.line() << ": " << e.what() << '\n';
            return ExitStopped;
        } catch (const host::HostError& e) {
            err << "corvane: " << e.description() << '\n';
            return ExitOutputFailed;
        }
        if (first) failedCalls = countErrorLines(firstLog.str());
        out << "  " << theme.constant << ": " << fs::absolute(png, ec).string() << '\n';
    }
    if (failedCalls > 0) {
        out << failedCalls << " statement(s) of the demo reported an error (members not built "
            << "yet); `corvane run " << scriptPath << "` prints them.\n";
    }
    if (shown) {
        if (noWindow.empty()) {
            out << "Showing the " << Themes[0].constant
                << " ribbon in a window; its events follow.\n";
        }
        firstLines.rdbuf(out.rdbuf());
        openWindow(*shown, noWindow, out, err);
        shown.reset();
    }
    return ExitOk;
}

}  // namespace corvane::cli
