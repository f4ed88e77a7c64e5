// A script on the classic control: the runner makes it when the first line names it, and its
// members, events and the host form it acts on come out as for the main control.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/TextMetrics.h"
#include "tools/corvane/ScriptParser.h"
#include "tools/corvane/ScriptRunner.h"

namespace corvane::cli {
namespace {

std::vector<std::string> runLines(const std::string& text) {
    std::ostringstream out;
    host::FixedTextMetrics metrics;
    {
        ScriptRunner runner(out, metrics);
        runner.run(ScriptParser().parse(text, "classic.script"));
    }
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// With fixed metrics the only button's hit area spans 180 to 750 from Top 810, and the title bar
// starts at 930 (no top buttons, no custom-menu button).
TEST(ClassicScript, TheRunnerDrivesTheClassicControl) {
    const std::vector<std::string> lines = runLines(
        "Host.Control \"VERIrazarUravuduz\"\n"
        "? Theme\n"
        "Theme = Silver\n"
        "Host.ImageList.Add \"big\", 32, 32\n"
        "ImageList = Host.ImageList\n"
        "Dim caption = \"first\" & vbCrLf & \"tab\"\n"
        "? AddTab(\"home\", caption)\n"
        "? caption\n"
        "AddCat \"grp\", \"home\", \"Group\", True\n"
        "AddButton \"go\", \"grp\", \"Go\", 1\n"
        "AddTab \"full\", \"Full\"\n"
        "Refresh\n"
        "Host.Click 400, 1200\n"
        "Host.DblClick 3000, 100\n"
        "? Host.Form.WindowState\n"
        "AddButton \"none\", \"grp\", \"No picture\", 9\n");
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "= 0");
    EXPECT_EQ(lines[1], "notice \"Theme\"");
    EXPECT_EQ(lines[2], "= False");
    EXPECT_EQ(lines[3], "= \"first tab\"");
    EXPECT_EQ(lines[4], "event ButtonClick \"go\" \"Go\"");
    EXPECT_EQ(lines[5], "= 2");
    // The classic control lets the image list's error reach the script.
    EXPECT_EQ(lines[6], "error 35601 \"Element not found\" \"ListImages\"");
}

// Host.Key drives the classic control's keyboard access: the tips are keytip elements of the
// dump, and a tab's key and then a button's raise what their clicks raise.
TEST(ClassicScript, HostKeyShowsTheTipsAndTheirKeysActAsClicks) {
    const std::vector<std::string> lines = runLines(
        "Host.Control \"VERIrazarUravuduz\"\n"
        "Host.ImageList.Add \"big\", 32, 32\n"
        "ImageList = Host.ImageList\n"
        "AddTab \"home\", \"Home\"\n"
        "AddTab \"ins\", \"Insert\"\n"
        "AddCat \"grp\", \"ins\", \"Group\", False\n"
        "AddButton \"go\", \"grp\", \"Go\", 1\n"
        "Refresh\n"
        "Host.Key \"Alt\"\n"
        "Host.Dump\n"
        "Host.Key \"I\"\n"
        "Host.Key \"G\"\n");
    std::vector<std::string> tips, events;
    for (const std::string& line : lines) {
        if (line.find("\"kind\":\"keytip\"") != line.npos &&
            line.find("\"visible\":true") != line.npos) {
            tips.push_back(line.substr(line.find("\"caption\":")));
        }
        if (line.starts_with("event ")) events.push_back(line);
    }
    // Frontmost first: the last tip made lies in front.
    EXPECT_EQ(tips, (std::vector<std::string>{"\"caption\":\"I\"}", "\"caption\":\"H\"}",
                                              "\"caption\":\"F\"}"}));
    EXPECT_EQ(events, (std::vector<std::string>{"event TabClick \"ins\" \"Insert\"",
                                                "event ButtonClick \"go\" \"Go\""}));
}

}  // namespace
}  // namespace corvane::cli
