// The built corvane binary end to end: a script's output lines and exit status, its scene dump
// and picture, syntax errors, saved properties across two runs, and bad command lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/ScratchFolder.h"

namespace corvane::cli {
namespace {

using Json = nlohmann::ordered_json;
using Lines = std::vector<std::string>;

// Opens in binary so that PNG bytes and line ends arrive unchanged. A file that cannot be opened
// gives an empty string rather than an error, so callers check the size or the content before they
// index into it.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// getline drops the newline, and the newline that ends the last line adds no empty line after it.
// lines.back() is therefore the last line printed, and an empty text gives no lines.
Lines splitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A status of -1 means that no normal exit was seen. The binary itself cannot exit with it, so a
// test that expects 0, 1 or 2 fails on it.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the binary with the arguments (already quoted where needed) in the folder. The step
// trace is off whatever the tests' environment says, unless env turns it on: env is a variable
// assignment for the run, such as "CORVANE_TRACE_STEPS=1".
CliRun runCli(const test::ScratchFolder& folder, const std::string& args,
              const std::string& env = "") {
    const std::string binary = std::string(CORVANE_BINARY_DIR) + "/tools/corvane";
    // env takes the variable away first and applies its assignments afterwards, so an assignment
    // passed in env wins over the -u. The paths stand in single quotes and may hold spaces, but no
    // single quote. The redirections truncate both files, so a second run in the same folder
    // replaces the first one's output; that is why runCli reads both into strings before it
    // returns.
    const std::string command = "env -u CORVANE_TRACE_STEPS " + env + " '" + binary + "' " + args +
                                " >'" + folder.file("stdout") + "' 2>'" + folder.file("stderr") +
                                "'";
    // std::system gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
    // and the macros unpack it.
    const int rc = std::system(command.c_str());
    CliRun run;
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    run.out = readFile(folder.file("stdout"));
    run.err = readFile(folder.file("stderr"));
    return run;
}

std::string writeScript(const test::ScratchFolder& folder, const std::string& name,
                        const std::string& text) {
    const std::string path = folder.file(name);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file, so the binary finds the whole script when it starts.
    std::ofstream(path) << text;
    return path;
}

// The expected lines appear in this order, whatever else lies between them.
void expectInOrder(const Lines& lines, const Lines& expected) {
    // The position only moves forward and each match uses up its line, so a line expected twice
    // must be printed twice: BuildScript's two "= 0" come from AddTab and later from TabSearch.
    size_t at = 0;
    for (const std::string& want : expected) {
        while (at < lines.size() && lines[at] != want) ++at;
        // The assertion leaves only this helper, and the calling test goes on. Once a line is
        // missing the search has run to the end, so any later ones would be reported as missing
        // too.
        ASSERT_LT(at, lines.size()) << "missing or out of order: " << want;
        ++at;
    }
}

// The id is declared as "layout" and looked up as "LAYOUT". Two statements fail on purpose, one
// naming an unknown member and one leaving out an argument, and the print after them shows that
// the script goes on.
const char* const BuildScript =
    "' a ribbon in a small form\n"
    "Host.FormSize 9000, 6000\n"
    "Dim id = \"layout\"\n"
    "Dim caption = \"page layout\"\n"
    "? AddTab(id, caption, True)\n"
    "? caption\n"
    "Caption = \"Report.docx - Corvane Writer\"\n"
    "? Caption\n"
    "ShowCustomMenu = True\n"
    "? ShowCustomMenu\n"
    "? TabSearch(\"LAYOUT\")\n"
    "Frobnicate 1\n"
    "AddTab \"x\"\n"
    "? Host.Form.Width\n";

TEST(Cli, RunPrintsTheScriptsLinesAndDumpsTheScene) {
    test::ScratchFolder folder;
    const std::string script = writeScript(folder, "build.script", BuildScript);
    const std::string dump = folder.file("scene.jsonl");
    const CliRun run = runCli(folder, "run '" + script + "' --metrics fixed --dump '" + dump + "'");
    // Errors that statements raise are output lines and leave the exit status at 0, although this
    // script has two of them.
    ASSERT_EQ(run.status, 0) << run.err;

    const Lines lines = splitLines(run.out);
    expectInOrder(lines, {
                             "= 0",
                             "= \"Page Layout\"",  // written back into the variable
                             "= \"Report.docx - Corvane Writer\"",
                             "notice \"ShowCustomMenu\"",
                             "= True",
                             "= 0",
                             "error 438 \"Object doesn't support this property or method: "
                             "Frobnicate\" \"DEREdededUriderav\"",
                             "error 449 \"Argument not optional: zCaption of AddTab\" "
                             "\"DEREdededUriderav\"",
                             "= 9000",
                         });
    // expectInOrder passes over lines it was not asked for, so this loop checks that those too are
    // of one of the five output kinds.
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.starts_with("= ") || line.starts_with("notice \"") ||
                    line.starts_with("event ") || line.starts_with("menu ") ||
                    line.starts_with("error "))
            << "not an output line: " << line;
    }

    const Lines scene = splitLines(readFile(dump));
    // The first line describes the surface and the rest one element each; with no element lines
    // the loop below would check nothing.
    ASSERT_GT(scene.size(), 1u);
    const Json surface = Json::parse(scene[0]);
    // Compared as raw text because parsing would hide the order of the keys and the way the
    // numbers are written. The height is left open here and only checked to be a number.
    EXPECT_TRUE(
        scene[0].starts_with("{\"surface\":\"DEREdededUriderav\",\"width\":9000,\"height\":"))
        << scene[0];
    EXPECT_TRUE(surface["height"].is_number());
    bool tabCaption = false;
    for (size_t i = 1; i < scene.size(); ++i) {
        const Json e = Json::parse(scene[i]);
        EXPECT_EQ(e["z"], i - 1) << "frontmost first: " << scene[i];
        if (e["name"] == "Tab_caption" && e["caption"] == "Page Layout") {
            tabCaption = true;
            EXPECT_EQ(e["kind"], "label");
            EXPECT_EQ(e["visible"], true);
        }
    }
    // The checks inside the loop run only for a matching element, so without this a dump lacking
    // the tab would pass.
    EXPECT_TRUE(tabCaption) << "the tab's caption is in the dump";
}

TEST(Cli, SyntaxErrorStopsBeforeAnythingRuns) {
    test::ScratchFolder folder;
    const std::string script =
        writeScript(folder, "bad.script", "Caption = \"a\"\n? Caption\n\nAddTab \"a\" \"b\"\n");
    const CliRun run = runCli(folder, "run '" + script + "' --metrics fixed");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, script + ":4: unexpected string \"b\"\n");
}

// Nesting far past the bound would overflow the stack of the recursive descent; it is a syntax
// error like any other, also under the sanitizers, whose frames are larger.
TEST(Cli, DeeplyNestedValuesStopWithASyntaxError) {
    test::ScratchFolder folder;
    // The three cases reach the bound by different ways: balanced parentheses, parentheses never
    // closed, and signs without parentheses. The unclosed one must still report the nesting and
    // not the missing parentheses, so the depth has to be checked on the way in. Its value stands
    // on the second line, which also tests the reported line number.
    const struct {
        const char* name;
        std::string text;
        int line;
    } cases[] = {
        {"parens.script", "Dim x = " + std::string(20000, '(') + "1" + std::string(20000, ')'), 1},
        {"unclosed.script", "Refresh\nResize " + std::string(100000, '('), 2},
        {"signs.script", "? " + std::string(50000, '-') + "1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = writeScript(folder, c.name, c.text + "\n");
        const CliRun run = runCli(folder, "run '" + script + "' --metrics fixed");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, script + ":" + std::to_string(c.line) +
                               ": the value nests signs and parentheses more than 200 deep\n");
    }
}

TEST(Cli, AControlThisBuildLacksStopsTheScript) {
    test::ScratchFolder folder;
    const std::string script =
        writeScript(folder, "other.script", "Host.Control \"NoSuchRibbon\"\nRefresh\n");
    const CliRun run = runCli(folder, "run '" + script + "' --metrics fixed");
    // Status 2, as for a syntax error, although the line parses: a script cannot go on without its
    // control, while a failing member call only prints an error line.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, script + ":1: control NoSuchRibbon is not available in this build\n");
}

TEST(Cli, SavedPropertiesLoadInTheNextRun) {
    test::ScratchFolder folder;
    const std::string bag = folder.file("ribbon.json");
    const std::string save = writeScript(
        folder, "save.script",
        "Caption = \"Saved - App\"\nShowCustomMenu = True\nHost.Save \"" + bag + "\"\n");
    // Each runCli starts a new process, so the values can reach the second script only through the
    // saved file.
    ASSERT_EQ(runCli(folder, "run '" + save + "' --metrics fixed").status, 0);

    const std::string load = writeScript(
        folder, "load.script", "Host.Load \"" + bag + "\"\n? ShowCustomMenu\n? Caption\n");
    const CliRun run = runCli(folder, "run '" + load + "' --metrics fixed");
    EXPECT_EQ(run.status, 0);
    expectInOrder(splitLines(run.out), {"= True", "= \"Saved - App\""});

    // A file that is not there gives an error line, and the property then reads False, which also
    // shows that the True above came from the file and is no default.
    const std::string missing = folder.file("missing.json");
    const std::string noBag =
        writeScript(folder, "nobag.script", "Host.Load \"" + missing + "\"\n? ShowCustomMenu\n");
    const CliRun fallback = runCli(folder, "run '" + noBag + "' --metrics fixed");
    EXPECT_EQ(fallback.status, 0) << "the script goes on";
    const Lines lines = splitLines(fallback.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].starts_with("error 53 ")) << lines[0];
    EXPECT_NE(lines[0].find(missing), std::string::npos) << lines[0];
    EXPECT_EQ(lines.back(), "= False");
}

TEST(Cli, PngIsTheSurfaceAtFifteenTwipsAPixel) {
    test::ScratchFolder folder;
    const std::string script = writeScript(folder, "png.script", "Host.FormSize 9000, 6000\n");
    const std::string png = folder.file("ribbon.png");
    const std::string dump = folder.file("ribbon.jsonl");
    const CliRun run = runCli(
        folder, "run '" + script + "' --metrics fixed --png '" + png + "' --dump '" + dump + "'");
    // Only this status together with this message means that the build has no picture support; any
    // other failure goes on to the assertion and fails the test.
    if (run.status == 2 && run.err.find("needs the Qt view") != std::string::npos) {
        GTEST_SKIP() << "built without the Qt view";
    }
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = readFile(png);
    // A PNG starts with an 8-byte signature, then the first chunk's 4-byte length and 4-byte type,
    // then width and height at bytes 16 and 20. Both are read below, so 24 bytes must be there.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // The cast to uint8_t matters where char is signed: a byte of 0x80 or more would be
        // sign-extended and overwrite the higher bits. The width 600 is stored as 00 00 02 58,
        // which is 2 * 256 + 88.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | uint8_t(bytes[at + i]);
        return v;
    };
    const Json surface = Json::parse(splitLines(readFile(dump)).at(0));
    // 9000 twips / 15 = 600 pixels. The height is the surface's and not the form's 6000, so it is
    // taken from the dump.
    EXPECT_EQ(be32(16), 600u);
    EXPECT_EQ(be32(20), uint32_t(std::lround(surface["height"].get<double>() / 15)));
}

// A form far wider than any screen makes a surface whose picture would take gigabytes: the render
// in the script is an error line and the script goes on; the one asked for at the end fails the
// run, and neither file is written.
TEST(Cli, PicturesBeyondTheBoundsAreRefused) {
    test::ScratchFolder folder;
    const std::string inScript = folder.file("in-script.png");
    const std::string script = writeScript(folder, "wide.script",
                                           "Host.FormSize 100000000, 9000\nResize\n"
                                           "Host.Render \"" +
                                               inScript + "\"\n? \"after\"\n");
    const std::string png = folder.file("wide.png");
    const CliRun run = runCli(folder, "run '" + script + "' --metrics fixed --png '" + png + "'");
    if (run.status == 2 && run.err.find("needs the Qt view") != std::string::npos) {
        GTEST_SKIP() << "built without the Qt view";
    }
    // Status 1 tells a picture that failed after the script ran from the 2 of scripts and command
    // lines that are refused.
    EXPECT_EQ(run.status, 1);
    const Lines lines = splitLines(run.out);
    ASSERT_GE(lines.size(), 2u);
    const std::string& error = lines[lines.size() - 2];
    // 100000000 / 15 is 6666666.67, rounded to 6666667. The height depends on the control's
    // layout, so the checks cover only the text before and after it.
    EXPECT_TRUE(error.starts_with("error 7 \"Cannot render the surface as a 6666667 x ")) << error;
    EXPECT_TRUE(
        error.ends_with(" pixel picture: a picture may have at most 67108864 pixels and "
                        "32767 pixels a side\" \"Host.Render\""))
        << error;
    EXPECT_EQ(lines.back(), "= \"after\"");
    EXPECT_TRUE(run.err.starts_with("corvane: Cannot render the surface as a 6666667 x "))
        << run.err;
    // These checks must come before the run below, which writes a picture to the same png path.
    EXPECT_FALSE(std::ifstream(inScript).good());
    EXPECT_FALSE(std::ifstream(png).good());

    // The longest side a picture may have still renders.
    const std::string longest =
        writeScript(folder, "longest.script", "Host.FormSize 491505, 9000\nResize\n");
    // 491505 / 15 is exactly 32767. At that width the limit of 67108864 pixels still allows 2048
    // rows, so the surface must be no higher for this run to succeed.
    const CliRun atBound =
        runCli(folder, "run '" + longest + "' --metrics fixed --png '" + png + "'");
    EXPECT_EQ(atBound.status, 0) << atBound.err;
    const std::string bytes = readFile(png);
    ASSERT_GT(bytes.size(), 24u);
    // The length is given because the expected bytes begin with zeros, at which a plain string
    // literal would end. 0x7fff is 32767.
    EXPECT_EQ(bytes.substr(16, 4), std::string("\0\0\x7f\xff", 4)) << "32767 pixels wide";
}

// A script whose calls skip steps: the form is no window, the font source lacks members and
// the row of items is wider than 16 bits.
std::string skippingScript() {
    std::string text =
        "AddTab \"home\", \"Home\", True\n"
        "AddCat \"grp\", \"home\", \"Group\", False, \"\"\n";
    // Forty buttons pass 32767 twips once they average more than about 819 each, which the long
    // captions are there to ensure.
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        text += "AddButton \"b" + n + "\", \"grp\", \"A very long caption " + n +
                "\", \"\", False, \"\", False\n";
    }
    // Assigning the form as the font makes the Font step meet an object without a Size, and the
    // last statement gives the script an output line for the traced runs to be compared on.
    return text + "Refresh\nFont = Host.Form\n? Caption\n";
}

// Whether every line is a step line and the lines the patterns describe are among them.
void expectStepLines(const std::string& err, const std::vector<std::string>& patterns) {
    // An empty trace passes the first loop, so a caller needs at least one pattern to prove that
    // anything was traced. Patterns must match a whole line, but neither their order nor the
    // number of matches is checked.
    const Lines lines = splitLines(err);
    // A step line holds the step's name, the quoted source file and line, the error number, and
    // two quoted texts in which a quote is doubled.
    const std::regex stepLine(
        R"(step [A-Za-z_~][A-Za-z0-9_]* "[A-Za-z]+\.(cpp|h):[0-9]+" -?[0-9]+ )"
        R"("([^"]|"")*" "([^"]|"")*")");
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::regex_match(line, stepLine)) << "not a step line: " << line;
    }
    for (const std::string& pattern : patterns) {
        const std::regex want(pattern);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return std::regex_match(l, want); }))
            << "no line like " << pattern << " in:\n"
            << err;
    }
}

TEST(Cli, TraceStepsWritesTheSkippedStepsToStandardErrorOnly) {
    test::ScratchFolder folder;
    const std::string script = writeScript(folder, "skips.script", skippingScript());
    const std::string run = "run '" + script + "' --metrics fixed";
    // The baseline: the same script without tracing skips its steps silently, with status 0 and
    // nothing on standard error.
    const CliRun plain = runCli(folder, run);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.err, "");
    ASSERT_FALSE(plain.out.empty());

    const CliRun traced = runCli(folder, run + " --trace-steps");
    const CliRun byVariable = runCli(folder, run, "CORVANE_TRACE_STEPS=1");
    const CliRun both = runCli(folder, run + " --trace-steps", "CORVANE_TRACE_STEPS=1");
    // A variable that is set but holds 0 must leave the trace off, so its presence alone is not
    // enough.
    const CliRun otherValue = runCli(folder, run, "CORVANE_TRACE_STEPS=0");
    for (const CliRun* r : {&traced, &byVariable, &both, &otherValue}) {
        EXPECT_EQ(r->status, 0);
        EXPECT_EQ(r->out, plain.out) << "the output lines do not change";
    }
    // The source line numbers are matched as any digits, so that edits to those sources do not
    // break the test.
    expectStepLines(
        traced.err,
        {R"(step FreezeWindow "ChromeLayout\.cpp:[0-9]+" 438 "Object doesn't support this )"
         R"(property or method: hwnd" "DEREdededUriderav")",
         R"(step PlaceItems "PlaceItems\.cpp:[0-9]+" 6 "Overflow" "")",
         R"(step Font "DEREdededUriderav\.cpp:[0-9]+" 438 "Object doesn't support this )"
         R"(property or method: Size" "Form")"});
    EXPECT_EQ(byVariable.err, traced.err) << "the variable gives the same trace";
    EXPECT_EQ(both.err, traced.err) << "each skipped step once";
    EXPECT_EQ(otherValue.err, "");
}

// The library reads the variable itself, so it traces the classic control as well.
TEST(Cli, TraceVariableReachesTheClassicControl) {
    test::ScratchFolder folder;
    const std::string script =
        writeScript(folder, "classic.script",
                    "Host.Control \"VERIrazarUravuduz\"\nAddTab \"home\", \"Home\"\n"
                    "AddTab \"view\", \"View\"\nRefresh\nRefresh\n");
    // The untraced run is there to show that tracing leaves the classic control's output lines
    // unchanged.
    const CliRun plain = runCli(folder, "run '" + script + "' --metrics fixed");
    const CliRun traced =
        runCli(folder, "run '" + script + "' --metrics fixed", "CORVANE_TRACE_STEPS=1");
    ASSERT_EQ(traced.status, 0) << traced.err;
    EXPECT_EQ(traced.out, plain.out);
    // Its tab strip and chrome steps meet the members of the previous run that never were.
    expectStepLines(traced.err,
                    {R"(step [A-Za-z]+ "[A-Za-z]+\.cpp:[0-9]+" 340 "Control array element does )"
                     R"(not exist" "")"});
}

TEST(Cli, BadCommandLinesStopWithStatusTwo) {
    test::ScratchFolder folder;
    const std::string script = writeScript(folder, "ok.script", "Refresh\n");
    // Where a case names ok.script, that script exists and is valid, so the status can come only
    // from the option under test.
    const struct {
        std::string args;
        const char* message;
    } cases[] = {
        {"", "usage: corvane run SCRIPT"},
        {"frob", "unknown command 'frob'"},
        {"run", "the script to run is missing"},
        {"run '" + script + "' --metrics big", "--metrics takes fixed or font, not 'big'"},
        {"run '" + script + "' --dump", "--dump needs a file name"},
        {"run '" + script + "' --bogus", "unknown option '--bogus'"},
        {"run '" + folder.file("none.script") + "'", "cannot read the script"},
        {"demo --fast", "demo takes only --window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun run = runCli(folder, c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // The message is searched for anywhere in standard error, so text around it, such as a
        // path, may vary.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace corvane::cli
