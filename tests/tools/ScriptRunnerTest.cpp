// The runner in process: by-reference write-back, optional arguments, member lookup, the host
// form, the lifecycle with a saved bag, mouse timing, field elements, menus and the output lines
// of events and notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/DEREdededUriderav.h"
#include "host/Dates.h"
#include "host/WindowServices.h"
#include "tests/host/ScratchFolder.h"
#include "tools/corvane/EchoingContainer.h"
#include "tools/corvane/ScriptError.h"
#include "tools/corvane/ScriptParser.h"
#include "tools/corvane/ScriptRunner.h"

namespace corvane::cli {
namespace {

// One runner with its parser, so variables declared by one run() stay for the next.
class Session {
public:
    // The runner writes to out_, so run() can read everything back from there; metrics_ gives it
    // fixed text measurements.
    Session() : runner_(out_, metrics_) {}

    // Runs the lines and returns the output lines written since the last call.
    std::vector<std::string> run(const std::string& text) {
        // Statements that fail write an "error" line and the script goes on, but a ScriptError
        // leaves this function at once. consumed_ is then not advanced, and the next call also
        // returns whatever the stopped script had written.
        runner_.run(parser_.parse(text, "s.script"));
        const std::string all = out_.str();
        // The stream is never cleared; consumed_ marks how much of it has been handed out. If the
        // first call left 40 characters, the second starts at offset 40, and when nothing new was
        // written the offset equals the size, which substr accepts and answers with an empty
        // string.
        std::istringstream in(all.substr(consumed_));
        consumed_ = all.size();
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Output lines of one statement that starts with prefix ("error ", "= ").
    std::vector<std::string> runFiltered(const std::string& text, const std::string& prefix) {
        // Lines that do not match are dropped for good, because run() has already counted them as
        // consumed. A test that needs them must call run() itself.
        std::vector<std::string> out;
        for (const std::string& l : run(text)) {
            if (l.starts_with(prefix)) out.push_back(l);
        }
        return out;
    }

    ScriptRunner& runner() { return runner_; }
    // Goes through control(), which brings up the control if no statement has done so yet. Calling
    // it too early therefore ends the time in which the form can be sized or a bag loaded first.
    host::Surface& surface() { return runner_.control().surface(); }

private:
    // Declared before runner_ because members are built in this order and the runner's constructor
    // is given both the stream and the metrics. They also outlive it on destruction.
    std::ostringstream out_;
    host::FixedTextMetrics metrics_;
    ScriptRunner runner_;
    ScriptParser parser_;
    size_t consumed_ = 0;
};

using Lines = std::vector<std::string>;

TEST(ScriptRunner, VariablesPassedByReferenceReceiveWhatTheCallWrites) {
    Session s;
    // Three lines are expected from three "?" statements: the result of the first AddTab, then
    // caption as the call rewrote it, then other. The second AddTab is a plain statement, so its
    // result is not printed.
    EXPECT_EQ(s.runFiltered("Dim id = \"layout\"\n"
                            "Dim caption = \"page layout\"\n"
                            "Dim shown = True\n"
                            "? AddTab(id, caption, shown)\n"
                            "? caption\n"
                            "Dim other = \"insert tab\"\n"
                            "AddTab \"insert\", (other), True\n"
                            "? other\n",
                            "= "),
              (Lines{"= 0", "= \"Page Layout\"", "= \"insert tab\""}))
        << "a variable in parentheses goes by value";
    // The written-back value is in the runner's own variable, not just in the printed text.
    EXPECT_EQ(s.runner().variable("caption"), host::Variant("Page Layout"));
}

TEST(ScriptRunner, ValuesNestedUpToTheBoundEvaluate) {
    Session s;
    // 100 + 99 opening parentheses match the 199 closing ones, and the minus sign between them
    // makes 200 nested levels around the 7.
    const std::string nested =
        std::string(100, '(') + "-" + std::string(99, '(') + "7" + std::string(199, ')');
    // The second expression reaches 200 levels another way, with 199 minus signs and one pair of
    // parentheses. An odd number of signs leaves the value negative, hence -1.5. In the first, &
    // turns -7 into text before joining it to "!".
    EXPECT_EQ(
        s.runFiltered("Dim x = " + nested + " & \"!\"\n? x\n? " + std::string(199, '-') + "(1.5)\n",
                      "= "),
        (Lines{"= \"-7!\"", "= -1.5"}));
}

TEST(ScriptRunner, ArgumentsLeftOutTakeDefaultsOrFail) {
    Session s;
    // This first call also brings up the control, and the filter swallows the notices that come
    // with it. The run() calls below can then compare their whole output.
    EXPECT_EQ(s.runFiltered("EditButton \"nothere\", \"Cap\", 1, , \"tip\"", "error "), Lines{})
        << "optional zMore left out between commas takes its default";
    // Arguments that stop short fail at the first required parameter not given. The source named
    // is the control's class, while Host statements further down name themselves.
    EXPECT_EQ(s.run("EditButton \"nothere\", \"Cap\""),
              (Lines{"error 449 \"Argument not optional: zPicture of EditButton\" "
                     "\"DEREdededUriderav\""}));
    // A gap between commas fails for a required parameter just as a missing tail does; only
    // optional parameters may be skipped.
    EXPECT_EQ(s.run("AddTab \"a\", , True"),
              (Lines{"error 449 \"Argument not optional: zCaption of AddTab\" "
                     "\"DEREdededUriderav\""}));
    // One argument too many is error 450, as opposed to 449 for one too few. Only the number is
    // checked here, not the wording.
    EXPECT_EQ(s.runFiltered("Refresh 1", "error 450 ").size(), 1u);
    EXPECT_EQ(s.run("Host.FormSize 100"),
              (Lines{"error 449 \"Argument not optional: height of Host.FormSize\" "
                     "\"Host.FormSize\""}));
    EXPECT_EQ(s.runFiltered("Host.MenuDismiss 1", "error 450").size(), 1u);
}

TEST(ScriptRunner, MembersAreFoundByKindAndUnknownOnesFail) {
    Session s;
    s.run("Refresh");  // creation notices out of the way
    const Lines lines = s.run(
        "Frobnicate 1, 2\n"
        "? Theme\n"    // a put-only property cannot be read
        "Clear = 1\n"  // a method cannot be assigned
        "? caption\n"  // names ignore case
        "ParentForm = Host.Form\n"
        "ParentForm = 5\n");
    EXPECT_EQ(lines[0],
              "error 438 \"Object doesn't support this property or method: Frobnicate\" "
              "\"DEREdededUriderav\"");
    EXPECT_EQ(lines[1],
              "error 438 \"Object doesn't support this property or method: Theme\" "
              "\"DEREdededUriderav\"");
    EXPECT_EQ(lines[2],
              "error 438 \"Object doesn't support this property or method: Clear\" "
              "\"DEREdededUriderav\"");
    EXPECT_TRUE(lines[3].starts_with("= \"")) << lines[3];
    // Six statements give five lines because a successful assignment prints nothing here, so
    // lines[4] belongs to ParentForm = 5.
    ASSERT_EQ(lines.size(), 5u) << "ParentForm = Host.Form goes to the put by reference";
    EXPECT_TRUE(lines[4].starts_with("error 13 ")) << lines[4];
    // The cast to a reference throws std::bad_cast if the runner holds another class of control,
    // which fails the test rather than reading through a bad pointer.
    auto& control = dynamic_cast<core::DEREdededUriderav&>(s.runner().control().object());
    // Compares addresses: the control holds the runner's own form, and the refused ParentForm = 5
    // has not replaced it.
    EXPECT_EQ(control.state().parentForm.toObject().get(), &s.runner().form());
}

TEST(ScriptRunner, NoticesAndValuesComeInStatementOrder) {
    Session s;
    s.run("Refresh");  // creation notices out of the way
    // A write reports its notice before the next statement runs, and a read prints only its value,
    // so two writes and three reads make exactly five lines in this order.
    EXPECT_EQ(s.run("ShowCustomMenu = True\n? ShowCustomMenu\nUsePermissions = False\n"
                    "? UsePermissions\n? ImageSize\n"),
              (Lines{"notice \"ShowCustomMenu\"", "= True", "notice \"UsePermissions\"", "= False",
                     "= 0"}));
}

TEST(ScriptRunner, HostFormSizeBeforeTheFirstCallSizesTheShownControl) {
    Session s;
    EXPECT_EQ(s.run("? Host.Form.Left\n? Host.Form.Top\nHost.FormSize 9000, 6000\n"
                    "? Host.Form.Width\n? Host.Form.WindowState\n? Host.Form.Unloaded\n"),
              (Lines{"= 0", "= 0", "= 9000", "= 0", "= False"}));
    // Must be checked before surface() is called, since that call creates the control.
    EXPECT_FALSE(s.runner().hasControl()) << "form statements need no control";
    EXPECT_EQ(s.surface().width(), 9000.0f) << "shown after the form was sized";
}

// An infinite size is refused as a size beyond a Single is, and the form keeps its size.
TEST(ScriptRunner, HostFormSizeRefusesWhatNoFormCanBe) {
    Session s;
    // 1e999 is beyond a Double and becomes infinite, while 1e39 fits a Double but not a Single,
    // whose limit is about 3.4e38. The second statement has a valid width of 9000, yet the width
    // still reads 12000, so a refused size changes neither side.
    EXPECT_EQ(
        s.run("Host.FormSize 1e999, 9000\nHost.FormSize 9000, -1e999\n"
              "Host.FormSize \"1e999\", 9000\nHost.FormSize 1e39, 9000\n"
              "Host.Form.Left = 1e999\n? Host.Form.Width\n? Host.Form.Left\n"),
        (Lines{"error 6 \"Overflow\" \"Host.FormSize\"", "error 6 \"Overflow\" \"Host.FormSize\"",
               "error 6 \"Overflow\" \"Host.FormSize\"", "error 6 \"Overflow\" \"Host.FormSize\"",
               "error 6 \"Overflow\" \"Host.Form\"", "= 12000", "= 0"}));
}

TEST(ScriptRunner, SavedBagIsReadInsteadOfTheDefaults) {
    test::ScratchFolder folder;
    const std::string bag = folder.file("ribbon.json");
    {
        // The inner scope ends the first session before the second starts, so the value can reach
        // the second only through the file.
        Session s;
        EXPECT_EQ(s.runFiltered("ShowCustomMenu = True\nHost.Save \"" + bag + "\"", "error "),
                  Lines{});
    }
    Session loaded;
    // True can come only from the bag, as the default shown at the end of this test is False. The
    // load has to precede the first use of the control.
    EXPECT_EQ(loaded.runFiltered("Host.Load \"" + bag + "\"\n? ShowCustomMenu", "= "),
              Lines{"= True"});
    EXPECT_EQ(loaded.runFiltered("Host.Load \"" + bag + "\"", "error 5 ").size(), 1u)
        << "too late once the control is shown";

    // A missing or malformed bag is reported with its path, and the control gets the defaults.
    std::ofstream(folder.file("bad.json")) << "{\"properties\": {";
    for (const std::string& path : {folder.file("missing.json"), folder.file("bad.json")}) {
        SCOPED_TRACE(path);
        Session s;
        const Lines lines = s.run("Host.Load \"" + path + "\"\n? ShowCustomMenu");
        // The load error is first and the printed value last. Notices from creating the control
        // may stand between them, so only the two ends are examined.
        ASSERT_EQ(lines.size() >= 2, true);
        EXPECT_TRUE(lines[0].starts_with("error ")) << lines[0];
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        EXPECT_EQ(lines.back(), "= False");
    }
}

TEST(ScriptRunner, ControlsThisBuildLacksStopTheScript) {
    Session s;
    try {
        s.run("' first\nHost.Control \"NoSuchRibbon\"\nRefresh");
        ADD_FAILURE() << "ran on";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_STREQ(e.what(), "control NoSuchRibbon is not available in this build");
    }
    // Neither the refused name nor the Refresh after it has created a control.
    EXPECT_FALSE(s.runner().hasControl());

    Session late;
    // Refresh has already brought up a control, so choosing one now stops the script even though
    // the name is one that exists.
    EXPECT_THROW(late.run("Refresh\nHost.Control \"DEREdededUriderav\""), ScriptError);
}

// Mouse statements on an element of the shown control, with a handler recording what arrives.
class MouseTiming : public ::testing::Test {
protected:
    // The control has to exist before its surface can be searched, hence the Refresh. The handler
    // is attached by element name, so the scripts must aim at the same point as the search does.
    void SetUp() override {
        s.run("Refresh");
        host::Element* target = s.surface().hitTest(x, y);
        ASSERT_NE(target, nullptr);
        s.surface().onMouse(target->name(), [this](int16_t, const host::MouseEvent& e) {
            kinds.push_back(e.kind);
        });
    }
    int count(host::MouseEventKind kind) const {
        return int(std::count(kinds.begin(), kinds.end(), kind));
    }
    Session s;
    // The test scripts repeat this point as the literal 3000, 150; change them together, or the
    // clicks may land on an element without the recording handler.
    float x = 3000, y = 150;
    std::vector<host::MouseEventKind> kinds;
};

TEST_F(MouseTiming, ClicksInARowAreNeverADoubleClick) {
    // Two whole clicks and one made from a separate press and release give three in all. They hit
    // the same point in immediate succession, the case most likely to be mistaken for a double
    // click.
    s.run(
        "Host.Click 3000, 150\nHost.Click 3000, 150\nHost.MouseDown 3000, 150\n"
        "Host.MouseUp 3000, 150");
    EXPECT_EQ(count(host::MouseEventKind::Click), 3);
    EXPECT_EQ(count(host::MouseEventKind::DblClick), 0);
}

TEST_F(MouseTiming, DoubleClickIsOneClickAndOneDoubleClick) {
    s.run("Host.DblClick 3000, 150");
    EXPECT_EQ(count(host::MouseEventKind::Down), 1);
    EXPECT_EQ(count(host::MouseEventKind::Click), 1);
    EXPECT_EQ(count(host::MouseEventKind::DblClick), 1);
    // The second press arrives as DblClick and not as another Down, so there are two releases for
    // one Down.
    EXPECT_EQ(count(host::MouseEventKind::Up), 2);
}

TEST(ScriptRunner, FieldStatementsActOnTheNamedMember) {
    Session s;
    // The control may raise its events for these; only the failures are checked here.
    const Lines lines = s.runFiltered(
        "Host.Type \"txtBox\", 0, \"hello\"\n"
        "Host.CloseUp \"datePick\", 0, \"2024-03-15\"\n"
        "Host.Type \"txtBox\", 5, \"x\"\n"
        "Host.Pick \"cboBox\", 0, 3\n"
        "Host.CloseUp \"datePick\", 0, \"someday\"\n"
        "Host.Type \"cboBox\", 0, \"x\"\n"
        "Host.Type \"txtBoks\", 0, \"x\"\n",
        "error ");
    // Read after all seven statements, so this and the date below also show that the later failed
    // statements left the earlier values in place.
    EXPECT_EQ(s.surface().array("txtBox")[0].text(), "hello");
    EXPECT_EQ(s.surface().array("datePick")[0].date(), host::makeDate(2024, 3, 15));
    // The first two statements succeed and leave no error line, so lines[0] belongs to the third
    // statement and lines[4] to the seventh.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[0].starts_with("error 340 ")) << "member 5 is not loaded: " << lines[0];
    EXPECT_TRUE(lines[1].starts_with("error 5 ")) << "the combo box has no entry 3: " << lines[1];
    EXPECT_TRUE(lines[2].starts_with("error 13 ")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("error 438 ")) << "not a text box: " << lines[3];
    EXPECT_EQ(lines[4], "error 730 \"Control 'txtBoks' not found\" \"Host.Type\"");
}

TEST(ScriptRunner, ImageListAdditions) {
    Session s;
    const Lines lines = s.run(
        "Host.ImageList.Add \"open\", 16, 16\n"
        "Host.ImageList.Add \"open\", 24, 24\n"
        "Host.ImageList.Add \"shot\", \"/no/such/shot.png\"\n"
        "Host.ImageList.Add \"half\", 16\n"
        "? Host.ImageList\n");
    // Five statements give four lines, because the first addition succeeds silently.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].starts_with("error 35602 ")) << "keys are unique: " << lines[0];
    EXPECT_EQ(lines[1], "error 53 \"File not found: '/no/such/shot.png'\" \"Host.ImageList.Add\"");
    // A number after the key is taken as a width and calls for a height as well, whereas text
    // there is a file path and stands alone.
    EXPECT_TRUE(lines[2].starts_with("error 449 ")) << lines[2];
    EXPECT_EQ(lines[3], "= [ImageList]");
}

// A picture too large to make is refused at once, without asking for its memory, and the
// script goes on.
TEST(ScriptRunner, ImageListRefusesPicturesBeyondTheBounds) {
    Session s;
    // 32767 x 32767 keeps to the limit for each side but makes 1073676289 pixels, far over the
    // total. 8192 x 8192 is exactly 67108864 and is allowed.
    const Lines lines = s.run(
        "Host.ImageList.Add \"k\", 32767, 32767\n"
        "Host.ImageList.Add \"k\", 8192, 8192\n"
        "Host.ImageList.Add \"k\", 16, 16\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "error 380 \"Invalid property value: a 32767 x 32767 pixel picture is larger than "
              "the 67108864 pixels and 32767 pixels a side a picture may have\" "
              "\"Host.ImageList.Add\"");
    // The duplicate key error on the third statement proves that the second took the key "k", and
    // that the refused first one had not.
    EXPECT_TRUE(lines[1].starts_with("error 35602 ")) << "the picture at the bound was added";
}

TEST(ScriptRunner, DumpWithoutAFileGoesToTheOutput) {
    Session s;
    // Each line of the dump is a JSON object, so filtering on the brace leaves out the notices
    // written while the control is created.
    const Lines lines = s.runFiltered("Host.Dump", "{");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].starts_with("{\"surface\":\"DEREdededUriderav\",\"width\":12000,"))
        << lines[0];
    // One line describes the surface and each element in its order adds another.
    EXPECT_EQ(lines.size(), s.surface().order().size() + 1);
}

// Menus shown while a runner lives are answered from its script and described in a line.
class ScriptedMenus : public ::testing::Test {
protected:
    void SetUp() override {
        host::WindowServices& ws = host::WindowServices::shared();
        menu = ws.createPopupMenu();
        const host::MenuHandle sub = ws.createPopupMenu();
        ws.appendMenu(menu, host::MenuFlag::Text, 1, "&Keep Formatting");
        ws.appendMenu(menu, host::MenuFlag::Separator, 0, "");
        // A single & marks an access key and is left out of the shown text, while && stands for
        // one real ampersand. Scripts choose by the shown text, here "Text & Layout".
        ws.appendMenu(sub, host::MenuFlag::Text, 2, "Text && Layout");
        ws.appendMenu(sub, host::MenuFlag::Grayed, 3, "HTML");
        // For a Popup entry the submenu's handle goes in the place where other entries have their
        // id.
        ws.appendMenu(menu, host::MenuFlag::Popup, sub, "Special");
        owner = s.runner().form().hwnd();
    }
    void TearDown() override { host::WindowServices::shared().destroyMenu(menu); }
    // ReturnCmd makes the call return the id of the chosen entry, with 0 for no choice. No entry
    // that can be chosen may therefore use 0 as its id.
    int32_t track() {
        return host::WindowServices::shared().trackPopupMenu(menu, host::TrackFlag::ReturnCmd, 0, 0,
                                                             owner);
    }
    Session s;
    host::MenuHandle menu = 0;
    host::WindowHandle owner = 0;
};

TEST_F(ScriptedMenus, AnswersInTurnAndDescribesEachMenu) {
    // These statements only queue answers; nothing is printed until a menu is actually tracked.
    EXPECT_EQ(
        s.run("Host.MenuChoose \"Text & Layout\"\nHost.MenuDismiss\nHost.MenuChoose \"HTML\""),
        Lines{});
    EXPECT_EQ(track(), 2) << "found in the submenu";
    EXPECT_EQ(track(), 0);
    EXPECT_EQ(track(), 0) << "a grayed entry cannot be chosen";
    EXPECT_EQ(track(), 0) << "nothing queued: dismissed";
    // The menus were tracked outside any script, but their lines went to the same stream. Running
    // an empty script collects them.
    const Lines lines = s.run("");
    // The separator is written as a dash and the submenu's entries in braces, in the order they
    // were appended. The list is the same for all four menus, and only the answer after the arrow
    // differs.
    const std::string entries =
        "menu \"Keep Formatting\", -, \"Special\" {\"Text & Layout\", \"HTML\" [grayed]}";
    EXPECT_EQ(lines, (Lines{entries + " -> \"Text & Layout\"", entries + " -> dismissed",
                            entries + " -> dismissed", entries + " -> dismissed"}));
}

TEST(EchoingContainer, EventsAndNoticesAreLinesAndStayRecorded) {
    std::ostringstream out;
    EchoingContainer container(out, std::make_shared<host::InMemoryForm>());
    // The line break inside the second argument is written as vbCrLf, so that an event always
    // takes a single output line.
    container.raiseEvent("ButtonClick",
                         {host::Variant("paste"), host::Variant("Paste\r\nSpecial")});
    // Without arguments the line ends right after the name, with no trailing space.
    container.raiseEvent("MainMenuClick", {});
    container.propertyChanged("Caption");
    EXPECT_EQ(out.str(),
              "event ButtonClick \"paste\" \"Paste\" & vbCrLf & \"Special\"\n"
              "event MainMenuClick\n"
              "notice \"Caption\"\n");
    // Echoing does not replace recording: events and notices are also kept, in separate lists,
    // with names in the order they were raised.
    EXPECT_EQ(container.eventNames(), (std::vector<std::string>{"ButtonClick", "MainMenuClick"}));
    EXPECT_EQ(container.notices(), (std::vector<std::string>{"Caption"}));
}

}  // namespace
}  // namespace corvane::cli
