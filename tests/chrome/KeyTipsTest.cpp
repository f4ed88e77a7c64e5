// Keyboard access: the keys key tips get, Alt and the tips it shows, tips that act as clicks do
// (the same events, the same scene), the levels Escape goes back through, the focus frame moved
// by the arrow keys and Tab, and the mouse ending it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "chrome/KeyTargets.h"
#include "chrome/KeyTips.h"
#include "host/SceneDump.h"
#include "host/ScriptedMenuPresenter.h"
#include "tests/chrome/MouseRibbon.h"

namespace corvane::test {
namespace {

using chrome::KeyTarget;
using chrome::KeyTips;
using Kind = KeyTarget::Kind;
using Mode = KeyTips::Mode;

// ---- Keys ----------------------------------------------------------------------------------

KeyTarget withCaption(Kind kind, std::string caption) {
    KeyTarget t;
    t.kind = kind;
    t.caption = std::move(caption);
    return t;
}

TEST(KeyTipKeys, TheTopLevelTakesFDigitsAndEachTabsFirstFreeLetter) {
    std::vector<KeyTarget> targets{withCaption(Kind::AppButton, "")};
    for (int i = 0; i < 11; ++i) targets.push_back(withCaption(Kind::TopButton, "Save"));
    // Home takes H; Help's H is taken, so E; File's F is the application button's, so I; a tab
    // without letters takes the first free letter of the alphabet.
    for (const char* caption : {"Home", "Help", "File", "2024", "Insert"})
        targets.push_back(withCaption(Kind::Tab, caption));
    const std::vector<std::string> expected{"F", "1",  "2",  "3", "4", "5", "6", "7", "8",
                                            "9", "01", "02", "H", "E", "I", "A", "N"};
    EXPECT_EQ(chrome::topKeys(targets), expected);
}

TEST(KeyTipKeys, BodyKeysAreUniqueAndNoneStartsAnother) {
    struct Case {
        const char* name;
        std::vector<std::string> captions;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"first free letter of each caption", {"Paste", "Cut", "Copy"}, {"P", "C", "O"}},
        {"letters of the caption after its first", {"Bold", "Bullets"}, {"B", "U"}},
        {"the alphabet when the caption has none free",
         {"Ab", "Ba", "ab", "--"},
         {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        std::vector<KeyTarget> targets;
        for (const std::string& caption : c.captions)
            targets.push_back(withCaption(Kind::Item, caption));
        EXPECT_EQ(chrome::bodyKeys(targets), c.expected) << c.name;
    }

    // Forty items of one caption are more than the letters: every key is two letters, all
    // unique, made from the caption's letters first.
    std::vector<KeyTarget> many(40, withCaption(Kind::Item, "Format"));
    const std::vector<std::string> keys = chrome::bodyKeys(many);
    for (size_t i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(keys[i].size(), 2u) << i;
        for (size_t j = 0; j < keys.size(); ++j) {
            if (i == j) continue;
            EXPECT_NE(keys[i], keys[j]);
            EXPECT_FALSE(keys[j].size() > keys[i].size() && keys[j].starts_with(keys[i]))
                << keys[i] << " starts " << keys[j];
        }
    }
    EXPECT_EQ(keys[0], "FO");
    EXPECT_EQ(keys[1], "FR");
}

// ---- A ribbon under the keyboard -------------------------------------------------------------

// MouseRibbon's ribbon with two top buttons, a hidden third tab and a menu on "file_new"; menus
// go to a scripted presenter.
class KeyRibbon : public ::testing::Test {
protected:
    KeyRibbon() : previous_(ws_.menuPresenter()) {
        ws_.setMenuPresenter(&menus);
        build(r);
    }
    ~KeyRibbon() override { ws_.setMenuPresenter(previous_); }

    static void build(MouseRibbon& ribbon) {
        ribbon.build();
        for (const char* id : {"qa_save", "qa_undo"}) {
            std::string i = id, caption = id, tip;
            host::Variant picture;
            ribbon.control.AddTopButton(i, caption, picture, tip);
        }
        ribbon.addTab("hidden", "Hidden");
        ribbon.control.TabHide("hidden");
        host::Flag sub = host::False;
        ribbon.control.AddButtonMenu("file_new", "doc", "Document", sub);
        ribbon.control.Resize();
        ribbon.container.clearLog();
    }

    static void press(MouseRibbon& ribbon, const std::string& name) {
        const host::KeyEvent key = *host::parseKeyName(name);
        ribbon.surface().keyDown(key);
        ribbon.surface().keyUp(key);
    }
    void keys(std::initializer_list<const char*> names) {
        for (const char* n : names) press(r, n);
    }

    const KeyTips& tips() const { return r.control.keyTips(); }
    std::vector<std::string> tipKeys() const {
        std::vector<std::string> out;
        for (const KeyTips::Tip& t : tips().tips()) out.push_back(t.key);
        return out;
    }
    // The dump lines of the shown key tips, and the scene without keyboard access's elements.
    static std::vector<std::string> dumpLines(MouseRibbon& ribbon, bool overlays) {
        std::istringstream in(host::sceneDump(ribbon.surface()));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            const bool overlay = line.find("\"name\":\"Key") != std::string::npos;
            if (overlay == overlays) out.push_back(line);
        }
        return out;
    }

    host::WindowServices& ws_ = host::WindowServices::shared();
    host::MenuPresenter* previous_;
    host::ScriptedMenuPresenter menus;
    MouseRibbon r;
};

TEST_F(KeyRibbon, NothingOfKeyboardAccessIsInTheSceneUntilAKeyIsPressed) {
    r.click(r.item("file_open"));
    EXPECT_FALSE(r.surface().hasArray("KeyTip"));
    EXPECT_FALSE(r.surface().hasArray("KeyFocus"));
    // Keys other than Alt and F10 do nothing while it is off, and are not taken.
    EXPECT_FALSE(r.surface().keyDown({host::Key::Character, 'H'}));
    EXPECT_FALSE(r.surface().keyDown({host::Key::Down}));
    EXPECT_FALSE(r.surface().hasArray("KeyTip"));
}

TEST_F(KeyRibbon, AltShowsTipsOverTheApplicationButtonTopButtonsAndClickableTabs) {
    keys({"Alt"});
    EXPECT_EQ(tips().mode(), Mode::TopTips);
    // The hidden tab gets none.
    EXPECT_EQ(tipKeys(), (std::vector<std::string>{"F", "1", "2", "H", "I"}));
    const std::vector<std::string> lines = dumpLines(r, true);
    const auto shown = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("\"kind\":\"keytip\"") != l.npos && l.find("\"visible\":true") != l.npos;
    });
    EXPECT_EQ(shown, 5);
    EXPECT_NE(lines.front().find("\"z\":0,"), std::string::npos) << "tips lie in front";
    EXPECT_NE(lines.front().find("\"caption\":\"I\"}"), std::string::npos) << lines.front();

    // A tip takes no mouse: the pointer reaches the tab under it.
    const KeyTips::Tip& home = tips().tips()[3];
    const host::Element* hit = r.surface().hitTest(home.target.left + home.target.width / 2,
                                                   home.target.top + home.target.height - 15);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "TabMouse");

    // Alt again hides them; so does F10 after showing them.
    keys({"Alt"});
    EXPECT_EQ(tips().mode(), Mode::Off);
    keys({"F10"});
    EXPECT_EQ(tips().mode(), Mode::TopTips);
    keys({"F10"});
    EXPECT_EQ(tips().mode(), Mode::Off);
    EXPECT_EQ(r.surface().array("KeyTip").count(), 1);
}

TEST_F(KeyRibbon, AltWithAnotherKeyBeforeItsReleaseShowsNothing) {
    r.surface().keyDown({host::Key::Alt});
    r.surface().keyDown({host::Key::Character, 'X'});
    r.surface().keyUp({host::Key::Alt});
    EXPECT_EQ(tips().mode(), Mode::Off);
}

TEST_F(KeyRibbon, ATabsKeyDoesWhatAClickOnTheTabDoes) {
    MouseRibbon clicked;
    build(clicked);
    clicked.click(clicked.at("TabMouse", 1));

    keys({"Alt", "I"});
    EXPECT_EQ(r.events(), clicked.events());
    EXPECT_EQ(r.events(), (std::vector<MouseRibbon::Event>{{"TabClick", {"insert", "Insert"}}}));
    EXPECT_EQ(tips().mode(), Mode::BodyTips);
    EXPECT_EQ(tipKeys(), (std::vector<std::string>{"T"}));
    keys({"Escape", "Escape"});
    EXPECT_EQ(dumpLines(r, false), dumpLines(clicked, false));
}

TEST_F(KeyRibbon, AnItemsKeyActsAsAClickAndEndsTheTips) {
    keys({"Alt", "H"});
    // New, Open and the launcher of File, then Copy: File's F is free in the body.
    EXPECT_EQ(tipKeys(), (std::vector<std::string>{"N", "O", "F", "C"}));
    r.container.clearLog();
    keys({"O"});
    EXPECT_EQ(r.events(),
              (std::vector<MouseRibbon::Event>{{"ButtonClick", {"file_open", "Open"}}}));
    EXPECT_EQ(tips().mode(), Mode::Off);
    EXPECT_EQ(r.surface().array("KeyTip").count(), 1);

    r.container.clearLog();
    keys({"Alt", "H", "F"});
    EXPECT_EQ(r.events(), (std::vector<MouseRibbon::Event>{{"TabClick", {"home", "Home"}},
                                                           {"CatClick", {"grpFile", "File"}}}));
    r.container.clearLog();
    keys({"Alt", "2", "Alt", "F"});
    EXPECT_EQ(r.events(), (std::vector<MouseRibbon::Event>{{"MenuClick", {"qa_undo", "qa_undo"}},
                                                           {"MainMenuClick", {}}}));
}

TEST_F(KeyRibbon, AnItemsMenuOpensBelowTheItemAndReportsTheChosenEntry) {
    ws_.setCursorPos({900, 900});
    menus.choose("Document");
    keys({"Alt", "H", "N"});
    ASSERT_EQ(menus.shown().size(), 1u);
    const host::Element& item = r.item("file_new");
    const host::ScreenPoint below = r.surface().toScreen(item.left(), item.top() + item.height());
    EXPECT_EQ(menus.shown()[0].x, below.x);
    EXPECT_EQ(menus.shown()[0].y, below.y);
    EXPECT_EQ(r.events().back(), (MouseRibbon::Event{"ButtonClick", {"doc", ""}}));
}

TEST_F(KeyRibbon, EscapeGoesBackALevelAndAPressEndsEverything) {
    keys({"Alt", "H", "Escape"});
    EXPECT_EQ(tips().mode(), Mode::TopTips);
    keys({"Escape"});
    EXPECT_EQ(tips().mode(), Mode::Off);

    // A press ends the tips before it reaches the element under it, which acts as ever.
    keys({"Alt"});
    r.container.clearLog();
    r.click(r.at("TabMouse", 1));
    EXPECT_EQ(tips().mode(), Mode::Off);
    EXPECT_EQ(r.events(), (std::vector<MouseRibbon::Event>{{"TabClick", {"insert", "Insert"}}}));

    keys({"Alt"});
    r.surface().activationLost();
    EXPECT_EQ(tips().mode(), Mode::Off);
    EXPECT_EQ(r.surface().array("KeyTip").count(), 1);
}

TEST_F(KeyRibbon, TheFirstLetterOfTwoLetterKeysHidesTheOtherTips) {
    r.addCat("grpMore", "home", "More", false);
    for (int i = 0; i < 30; ++i) r.addButton("more" + std::to_string(i), "grpMore", "Zoom");
    r.container.clearLog();
    keys({"Alt", "H"});
    // More items than letters: every key has two, and the first is taken from the caption.
    const std::vector<KeyTips::Tip> all = tips().tips();
    ASSERT_GT(all.size(), 26u);
    const auto two =
        std::find_if(all.begin(), all.end(), [](const KeyTips::Tip& t) { return t.key == "ZO"; });
    ASSERT_NE(two, all.end());
    const std::string first(1, two->key[0]);
    keys({first.c_str()});
    EXPECT_EQ(tips().typed(), first);
    host::ElementArray& a = r.surface().array("KeyTip");
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(a[int(i) + 1].visible(), all[i].key.starts_with(first)) << all[i].key;
    keys({"Escape"});
    EXPECT_EQ(tips().typed(), "");
    EXPECT_EQ(tips().mode(), Mode::BodyTips);

    r.container.clearLog();
    keys({first.c_str(), std::string(1, two->key[1]).c_str()});
    const int16_t k = two->target.index;
    EXPECT_EQ(
        r.events(),
        (std::vector<MouseRibbon::Event>{{"ButtonClick", {r.at("ButMouse", k).tag(), "Zoom"}}}));
}

TEST_F(KeyRibbon, TheArrowsAndTabMoveTheFrameInReadingOrderAndEnterActs) {
    const auto focused = [&] { return std::make_pair(tips().focus().kind, tips().focus().index); };
    keys({"Alt", "Right"});
    EXPECT_EQ(tips().mode(), Mode::TabFocus);
    EXPECT_EQ(focused(), std::make_pair(Kind::Tab, int16_t(1)));
    EXPECT_TRUE(tips().tips().empty());
    // The frame's top bar lies on the tab's top edge, in front of everything.
    const host::Element& bar = r.surface().array("KeyFocus")[0];
    EXPECT_TRUE(bar.visible());
    EXPECT_EQ(bar.left(), std::round(r.at("TabMouse", 1).left()));
    EXPECT_EQ(r.surface().zOrder(r.surface().array("KeyFocus")[3]), 0);

    keys({"Right"});  // wraps past the last clickable tab
    EXPECT_EQ(focused(), std::make_pair(Kind::Tab, int16_t(0)));
    keys({"Down"});
    EXPECT_EQ(focused(), std::make_pair(Kind::Item, r.member("ButMouse", "file_new")));
    keys({"Down"});
    EXPECT_EQ(focused(), std::make_pair(Kind::Item, r.member("ButMouse", "file_open")));
    keys({"Down"});
    EXPECT_EQ(tips().focus().kind, Kind::Launcher);
    keys({"Tab"});
    EXPECT_EQ(focused(), std::make_pair(Kind::Item, r.member("ButMouse", "edit_copy")));
    keys({"Tab"});  // wraps to the first category
    EXPECT_EQ(focused(), std::make_pair(Kind::Item, r.member("ButMouse", "file_new")));
    keys({"Shift+Tab"});
    EXPECT_EQ(focused(), std::make_pair(Kind::Item, r.member("ButMouse", "edit_copy")));
    keys({"Left", "Left", "Left", "Up"});  // back through the reading order and up to the tabs
    EXPECT_EQ(focused(), std::make_pair(Kind::Tab, int16_t(0)));

    r.container.clearLog();
    keys({"Down", "Right", "Space"});
    EXPECT_EQ(r.events(),
              (std::vector<MouseRibbon::Event>{{"ButtonClick", {"file_open", "Open"}}}));
    EXPECT_EQ(tips().mode(), Mode::Off);
    EXPECT_FALSE(r.surface().array("KeyFocus")[0].visible());
    EXPECT_EQ(r.surface().array("KeyFocus").count(), 1);
}

TEST_F(KeyRibbon, DownFromATabThatIsNotActiveSelectsItAsAClickWould) {
    keys({"Alt", "Right"});
    r.container.clearLog();
    keys({"Down"});
    EXPECT_EQ(r.events(), (std::vector<MouseRibbon::Event>{{"TabClick", {"insert", "Insert"}}}));
    EXPECT_EQ(tips().focus().index, r.member("ButMouse", "ins_table"));
    // Escape goes back up to the tab, then out.
    keys({"Escape"});
    EXPECT_EQ(tips().mode(), Mode::TabFocus);
    EXPECT_EQ(tips().focus().index, 1);
    r.container.clearLog();
    keys({"Enter"});
    EXPECT_EQ(r.events(), (std::vector<MouseRibbon::Event>{{"TabClick", {"insert", "Insert"}}}));
    EXPECT_EQ(tips().mode(), Mode::TabFocus);
    keys({"Escape"});
    EXPECT_EQ(tips().mode(), Mode::Off);
}

// Hears which field the control puts the keyboard into.
struct FocusRecorder : host::SurfaceObserver {
    bool followsEveryChange() const override { return false; }
    void fieldFocusRequested(const host::Element& e) override {
        asked.push_back(e.name() + " " + std::to_string(e.index()));
    }
    std::vector<std::string> asked;
};

TEST_F(KeyRibbon, AFieldsKeyPutsTheKeyboardIntoTheFieldAndAProgressBarGetsNoTip) {
    std::string id = "indent", cat = "grpEdit", caption = "Indent", tip;
    r.control.AddTextBox(id, cat, caption, tip, "txtIndent", 900);
    int32_t width = 900;
    std::string pid = "done", pcaption = "Done";
    r.control.AddProgressBar(pid, cat, pcaption, tip, "progDone", width, 0, 100);
    FocusRecorder recorder;
    r.surface().addObserver(&recorder);
    keys({"Alt", "H"});
    EXPECT_EQ(tipKeys(), (std::vector<std::string>{"N", "O", "F", "C", "I"}));
    keys({"I"});
    const int16_t k = r.member("txtBox", "txtIndent");
    EXPECT_EQ(recorder.asked, (std::vector<std::string>{"txtBox " + std::to_string(k)}));
    r.surface().removeObserver(&recorder);
}

}  // namespace
}  // namespace corvane::test
