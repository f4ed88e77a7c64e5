// Keyboard access on the classic control: Alt shows tips over the application button, the top
// buttons and the tabs; the keys act through the control's own click handlers, so they raise
// what clicks raise and leave the scene a click leaves; the focus frame walks the same targets.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chrome/KeyTips.h"
#include "host/Keys.h"
#include "host/SceneDump.h"
#include "tests/classic/ClassicMouseRibbon.h"

namespace corvane::classic::test {
namespace {

using chrome::KeyTips;
using Event = ClassicMouseRibbon::Event;
using Kind = chrome::KeyTarget::Kind;
using Mode = KeyTips::Mode;

void press(ClassicMouseRibbon& r, const std::vector<const char*>& names) {
    for (const char* name : names) {
        const host::KeyEvent key = *host::parseKeyName(name);
        r.surface().keyDown(key);
        r.surface().keyUp(key);
    }
}

// The dump lines of keyboard access's own elements, or of everything else.
std::vector<std::string> dumpLines(ClassicMouseRibbon& r, bool keyboardAccess) {
    std::istringstream in(host::sceneDump(r.surface()));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        const bool ours = line.find("\"name\":\"Key") != std::string::npos;
        if (ours == keyboardAccess) out.push_back(line);
    }
    return out;
}

class ClassicKeys : public ::testing::Test {
protected:
    ClassicKeys() { r.build(); }

    const KeyTips& tips() const { return r.control.keyTips(); }
    std::vector<std::string> tipKeys() const {
        std::vector<std::string> out;
        for (const KeyTips::Tip& t : tips().tips()) out.push_back(t.key);
        return out;
    }
    std::pair<Kind, int16_t> focused() const { return {tips().focus().kind, tips().focus().index}; }
    // The member of a hit-area array whose tag is the identifier.
    int16_t member(const std::string& array, const std::string& id) {
        host::ElementArray& a = r.surface().array(array);
        for (int i = 0; i <= a.ubound(); ++i) {
            if (a.exists(i) && a[i].tag() == id) return int16_t(i);
        }
        ADD_FAILURE() << "no " << array << " tagged " << id;
        return -1;
    }

    ClassicMouseRibbon r;
};

TEST_F(ClassicKeys, AltShowsTipsOverTheApplicationButtonTopButtonsAndTabs) {
    EXPECT_FALSE(r.surface().keyDown({host::Key::Character, 'H'})) << "no key is taken before Alt";
    press(r, {"Alt"});
    EXPECT_EQ(tips().mode(), Mode::TopTips);
    EXPECT_EQ(tipKeys(), (std::vector<std::string>{"F", "1", "2", "H", "I", "V"}));
    // Each tip is a keytip element of the scene, in front of everything.
    const std::vector<std::string> lines = dumpLines(r, true);
    int shown = 0;
    for (const std::string& l : lines) {
        if (l.find("\"kind\":\"keytip\"") != l.npos && l.find("\"visible\":true") != l.npos)
            ++shown;
    }
    EXPECT_EQ(shown, 6);
    EXPECT_NE(lines.front().find("\"z\":0,"), std::string::npos) << lines.front();

    press(r, {"Alt"});
    EXPECT_EQ(tips().mode(), Mode::Off);
    EXPECT_EQ(r.surface().array("KeyTip").count(), 1);
}

TEST_F(ClassicKeys, ATabsKeyRaisesWhatAClickRaisesAndLeavesTheSameScene) {
    ClassicMouseRibbon clicked;
    clicked.build();
    clicked.click(clicked.at("TabMouse", 1));

    press(r, {"Alt", "I"});
    EXPECT_EQ(r.events(), clicked.events());
    EXPECT_EQ(r.events(), (std::vector<Event>{{"TabClick", {"insert", "Insert"}}}));
    EXPECT_EQ(r.control.state().classicActiveTabId, "insert");
    EXPECT_EQ(tips().mode(), Mode::BodyTips);
    EXPECT_EQ(tipKeys(), (std::vector<std::string>{"T"}));
    press(r, {"Escape", "Escape"});
    EXPECT_EQ(tips().mode(), Mode::Off);
    EXPECT_EQ(dumpLines(r, false), dumpLines(clicked, false));
}

// Each key raises the event of a click on its target, through the classic handlers.
TEST_F(ClassicKeys, TheKeysOfButtonsLaunchersAndTheChromeActAsClicks) {
    struct Case {
        std::vector<const char*> keys;
        std::vector<Event> events;
    };
    const std::vector<Case> cases{
        {{"Alt", "H", "O"},
         {{"TabClick", {"home", "Home"}}, {"ButtonClick", {"file_open", "Open"}}}},
        // The caption as stored, line break included; its first letter names it.
        {{"Alt", "H", "N"},
         {{"TabClick", {"home", "Home"}}, {"ButtonClick", {"file_new", "New\r\nFile"}}}},
        {{"Alt", "H", "F"}, {{"TabClick", {"home", "Home"}}, {"CatClick", {"grpFile", "File"}}}},
        {{"Alt", "2"}, {{"MenuClick", {"qa_undo", "Undo\r\nTyping"}}}},
        {{"Alt", "F"}, {{"MainMenuClick", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*std::next(c.keys.begin()));
        r.container.clearLog();
        press(r, c.keys);
        EXPECT_EQ(r.events(), c.events);
        EXPECT_EQ(tips().mode(), Mode::Off);
    }
    // Home's body tips, and a launcher's tip goes only with a launcher: Tables has none.
    press(r, {"Alt", "H"});
    EXPECT_EQ(tipKeys(), (std::vector<std::string>{"N", "O", "F", "C"}));
    press(r, {"Escape", "I"});
    EXPECT_EQ(tipKeys(), (std::vector<std::string>{"T"}));
}

TEST_F(ClassicKeys, EscapeGoesBackALevelAndAPressOrLostActivationEndsIt) {
    press(r, {"Alt", "H", "Escape"});
    EXPECT_EQ(tips().mode(), Mode::TopTips);
    press(r, {"Escape"});
    EXPECT_EQ(tips().mode(), Mode::Off);

    // The press ends the tips before the element under it gets it, which acts as ever.
    press(r, {"Alt"});
    r.container.clearLog();
    r.click(r.at("TabMouse", 2));
    EXPECT_EQ(tips().mode(), Mode::Off);
    EXPECT_EQ(r.events(), (std::vector<Event>{{"TabClick", {"view", "View"}}}));

    press(r, {"Alt"});
    r.surface().activationLost();
    EXPECT_EQ(tips().mode(), Mode::Off);
    EXPECT_EQ(r.surface().array("KeyTip").count(), 1);
}

TEST_F(ClassicKeys, TheArrowsAndTabMoveTheFrameInReadingOrderAndEnterClicks) {
    press(r, {"Alt", "Right"});
    EXPECT_EQ(tips().mode(), Mode::TabFocus);
    EXPECT_EQ(focused(), std::make_pair(Kind::Tab, int16_t(1)));
    const host::Element& bar = r.surface().array("KeyFocus")[0];
    EXPECT_TRUE(bar.visible());
    EXPECT_EQ(bar.left(), std::round(r.at("TabMouse", 1).left()));

    press(r, {"Right", "Right"});  // wraps past the last tab
    EXPECT_EQ(focused(), std::make_pair(Kind::Tab, int16_t(0)));
    press(r, {"Down"});
    EXPECT_EQ(focused(), std::make_pair(Kind::Item, member("ButMouse", "file_new")));
    press(r, {"Down"});
    EXPECT_EQ(focused(), std::make_pair(Kind::Item, member("ButMouse", "file_open")));
    press(r, {"Down"});
    EXPECT_EQ(tips().focus().kind, Kind::Launcher);
    press(r, {"Tab"});
    EXPECT_EQ(focused(), std::make_pair(Kind::Item, member("ButMouse", "edit_copy")));
    press(r, {"Tab"});  // wraps to the first category
    EXPECT_EQ(focused(), std::make_pair(Kind::Item, member("ButMouse", "file_new")));
    press(r, {"Shift+Tab", "Up", "Up", "Up", "Up"});  // back through the reading order
    EXPECT_EQ(focused(), std::make_pair(Kind::Tab, int16_t(0)));

    r.container.clearLog();
    press(r, {"Down", "Right", "Enter"});
    EXPECT_EQ(r.events(), (std::vector<Event>{{"ButtonClick", {"file_open", "Open"}}}));
    EXPECT_EQ(tips().mode(), Mode::Off);
    EXPECT_FALSE(r.surface().array("KeyFocus")[0].visible());

    // Down from a tab that is not active selects it as its click would.
    r.container.clearLog();
    press(r, {"Alt", "Left", "Down"});
    EXPECT_EQ(r.events(), (std::vector<Event>{{"TabClick", {"view", "View"}}}));
    EXPECT_EQ(focused(), std::make_pair(Kind::Item, member("ButMouse", "view_zoom")));
    press(r, {"Escape"});
    EXPECT_EQ(focused(), std::make_pair(Kind::Tab, int16_t(2)));
    r.container.clearLog();
    press(r, {"Space"});
    EXPECT_EQ(r.events(), (std::vector<Event>{{"TabClick", {"view", "View"}}}));
    EXPECT_EQ(tips().mode(), Mode::TabFocus);
}

}  // namespace
}  // namespace corvane::classic::test
