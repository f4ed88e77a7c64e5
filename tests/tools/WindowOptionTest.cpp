// The runner's --window: the control handed over to a window's form and site and back, the one
// line and clean exit without a display, and a real window under a virtual X server that closes
// itself after a while, leaving a grab of what it showed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/ControlSite.h"
#include "host/InMemoryForm.h"
#include "host/Surface.h"
#include "tests/host/ScratchFolder.h"
#include "tools/corvane/ScriptParser.h"
#include "tools/corvane/ScriptRunner.h"

namespace corvane::cli {
namespace {

// ---- In process: the window's form and site.

// Stands in for the window's container: records what the control's site passes on.
class RecordingSite : public host::ControlSite {
public:
    void propertyChanged(std::string_view key) override { notices.emplace_back(key); }
    void raiseEvent(std::string_view name, const host::Args&) override {
        events.emplace_back(name);
    }
    host::ObjectRef hostForm() override { return nullptr; }
    void yieldEvents() override { ++yields; }

    std::vector<std::string> notices;
    std::vector<std::string> events;
    int yields = 0;
};

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A runner whose control can be put in a stand-in window.
class InWindow : public ::testing::Test {
protected:
    InWindow() : runner_(out_, metrics_) {}

    void run(const std::string& text) { runner_.run(ScriptParser().parse(text, "w.script")); }

    // Hovers and clicks the middle of the close button.
    void clickClose() {
        const host::Element& close = runner_.control().surface().single("Endoff");
        const std::string at = std::to_string(int(close.left() + close.width() / 2)) + ", " +
                               std::to_string(int(close.top() + close.height() / 2));
        run("Host.MouseMove " + at + "\nHost.Click " + at + "\n");
    }

    std::ostringstream out_;
    host::FixedTextMetrics metrics_;
    ScriptRunner runner_;
};

class WindowForm : public InWindow, public ::testing::WithParamInterface<const char*> {};

// Both controls size themselves to the window's form while in it and to the in-memory form
// after; their notices reach the window's site as well as the output; and the close button
// unloads the window's form (the main control through ParentForm, the classic control through
// its host form), never the in-memory one.
TEST_P(WindowForm, TheControlActsOnTheWindowUntilItLeaves) {
    run(std::string("Host.Control \"") + GetParam() + "\"\nHost.FormSize 12000, 6000\n");
    auto window = std::make_shared<host::InMemoryForm>(7500.0f, 4500.0f);
    RecordingSite site;
    runner_.enterWindow(window, site);
    runner_.resizeControl();
    EXPECT_EQ(runner_.control().surface().width(), 7500.0f);

    run("Caption = \"In the window\"\n");
    EXPECT_TRUE(contains(site.notices, "Caption"));
    EXPECT_NE(out_.str().find("notice \"Caption\""), std::string::npos);

    clickClose();
    EXPECT_TRUE(window->unloaded());
    EXPECT_FALSE(runner_.form().unloaded());
    EXPECT_EQ(out_.str().find("error "), std::string::npos) << out_.str();

    runner_.leaveWindow();
    runner_.resizeControl();
    EXPECT_EQ(runner_.control().surface().width(), 12000.0f);
    const size_t forwarded = site.notices.size();
    run("Caption = \"Back in memory\"\n");
    EXPECT_EQ(site.notices.size(), forwarded);
}

INSTANTIATE_TEST_SUITE_P(BothControls, WindowForm,
                         ::testing::Values("DEREdededUriderav", "VERIrazarUravuduz"));

// The control's events reach the window's site as well as the output, so the window's own
// handler can act on them (the real one minimises, maximises or restores the window).
TEST_F(InWindow, EventsReachTheWindowSiteAsWellAsTheOutput) {
    auto window = std::make_shared<host::InMemoryForm>(12000.0f, 9000.0f);
    RecordingSite site;
    runner_.enterWindow(window, site);
    runner_.resizeControl();
    clickClose();
    EXPECT_EQ(site.events, std::vector<std::string>{"CloseForm"});
    EXPECT_NE(out_.str().find("event CloseForm"), std::string::npos);
    runner_.leaveWindow();
}

// ---- The command line.

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `cd FOLDER && env ENV corvane ARGS` under a generous timeout, so that a window that
// never closes fails the test instead of hanging it.
CliRun runCli(const test::ScratchFolder& folder, const std::string& env, const std::string& args,
              const std::string& wrapper = {}) {
    const std::string binary = std::string(CORVANE_BINARY_DIR) + "/tools/corvane";
    const std::string command = "cd '" + folder.path() + "' && env " + env + " timeout 120 " +
                                wrapper + " '" + binary + "' " + args + " >'" +
                                folder.file("stdout") + "' 2>'" + folder.file("stderr") + "'";
    const int rc = std::system(command.c_str());
    CliRun run;
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    run.out = readFile(folder.file("stdout"));
    run.err = readFile(folder.file("stderr"));
    return run;
}

constexpr const char* TinyScript =
    "Host.FormSize 9000, 4500\n"
    "Dim id = \"home\"\n"
    "Dim caption = \"Home\"\n"
    "? AddTab(id, caption, True)\n"
    "Caption = \"Window check\"\n";

std::string writeTinyScript(const test::ScratchFolder& folder) {
    const std::string path = folder.file("tiny.script");
    std::ofstream(path) << TinyScript;
    return path;
}

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct HeadlessCase {
    const char* what;
    const char* env;   // what the run's environment sets or unsets
    const char* args;  // after the binary; SCRIPT stands for the tiny script
};

// With no display, or one only the offscreen platform would use, --window says so in one line
// and the command does everything else and succeeds.
TEST(WindowOption, WithoutADisplayItSaysSoAndSucceeds) {
    const HeadlessCase cases[] = {
        {"run, no display", "-u DISPLAY -u WAYLAND_DISPLAY",
         "run SCRIPT --dump scene.jsonl --window"},
        {"run, offscreen platform", "-u WAYLAND_DISPLAY DISPLAY=:99 QT_QPA_PLATFORM=offscreen",
         "run SCRIPT --dump scene.jsonl --window"},
        {"demo, no display", "-u DISPLAY -u WAYLAND_DISPLAY", "demo --window"},
    };
    for (const HeadlessCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchFolder folder;
        std::string args = c.args;
        if (size_t at = args.find("SCRIPT"); at != std::string::npos) {
            args.replace(at, 6, "'" + writeTinyScript(folder) + "'");
        }
        const CliRun run = runCli(folder, c.env, args);
        if (run.err.find("this build has no Qt view") != std::string::npos) {
            GTEST_SKIP() << "built without the Qt view";
        }
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(countOf(run.err, "corvane: no display: the window was not opened\n"), 1)
            << run.err;
        EXPECT_EQ(countOf(run.err, "corvane:"), 1) << run.err;
        if (args.starts_with("run")) {
            EXPECT_NE(run.out.find("= 0\n"), std::string::npos) << run.out;
            EXPECT_NE(readFile(folder.file("scene.jsonl")).find("\"surface\""), std::string::npos);
        } else {
            for (const char* png :
                 {"out/demo-blue.png", "out/demo-black.png", "out/demo-silver.png"}) {
                EXPECT_EQ(readFile(folder.file(png)).substr(0, 4), "\x89PNG") << png;
            }
        }
    }
}

// A real window on a virtual X server, closed by the runner after half a second, with a grab
// of the window taken just before: the window exists at the form's 600 x 300 pixels.
TEST(WindowOption, OpensTheWindowAndClosesItWhenAsked) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    test::ScratchFolder folder;
    const std::string script = writeTinyScript(folder);
    // Under the leak checker: the session bus library the X platform loads keeps a buffer it
    // never frees, which is not the runner's to answer for.
    std::ofstream(folder.file("leaks.supp")) << "leak:libdbus-1.so\n";
    const CliRun run = runCli(folder,
                              "-u QT_QPA_PLATFORM CORVANE_WINDOW_AUTOCLOSE_MS=500 "
                              "CORVANE_WINDOW_GRAB=grab.png LSAN_OPTIONS=suppressions=leaks.supp",
                              "run '" + script + "' --window", "xvfb-run -a");
    if (run.err.find("this build has no Qt view") != std::string::npos) {
        GTEST_SKIP() << "built without the Qt view";
    }
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("not opened"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("= 0\n"), std::string::npos) << run.out;

    const std::string bytes = readFile(folder.file("grab.png"));
    ASSERT_GT(bytes.size(), 24u) << run.err;
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | uint8_t(bytes[at + i]);
        return v;
    };
    EXPECT_EQ(be32(16), 600u);
    EXPECT_EQ(be32(20), 300u);
}

}  // namespace
}  // namespace corvane::cli
