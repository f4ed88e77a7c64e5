// Clicks and events driven by mouse and field input on the surface: tab selection with its
// rebuild, ButtonClick and item menus, the category body and its launcher, the application
// button, ComboClick and DatePickClick, and host handlers that change the control while their
// event is being raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Dates.h"
#include "host/ScriptedMenuPresenter.h"
#include "host/WindowServices.h"
#include "tests/chrome/MouseRibbon.h"

namespace corvane::core {
namespace {

using test::MouseRibbon;
using Event = MouseRibbon::Event;

class Clicks : public ::testing::Test {
protected:
    Clicks() { r.build(); }

    // The tags of the visible category captions, left to right: what the body shows.
    std::vector<std::string> shownCategories() {
        std::vector<std::string> tags;
        r.surface().array("Cat_Caption").forEach([&](const host::Element& e) {
            if (e.visible()) tags.push_back(e.tag());
        });
        return tags;
    }

    MouseRibbon r;
};

TEST_F(Clicks, ATabClickSelectsTheTabRebuildsTheBodyAndRaisesTabClick) {
    ASSERT_EQ(shownCategories(), (std::vector<std::string>{"grpFile", "grpEdit"}));
    r.click(r.at("TabMouse", 1));
    EXPECT_EQ(r.events(), (std::vector<Event>{{"TabClick", {"insert", "Insert"}}}));
    EXPECT_EQ(r.control.state().activeTabId, "insert");
    EXPECT_EQ(shownCategories(), (std::vector<std::string>{"grpIns"}));
    EXPECT_TRUE(r.visible("Tab_center", 1));
    EXPECT_FALSE(r.visible("Tab_center", 0));
    // The body is the new tab's: its item is the one on the surface now.
    EXPECT_EQ(r.item("ins_table").tag(), "ins_table");

    // The active tab again: the pass and the event run again with the same arguments.
    r.container.clearLog();
    r.click(r.at("TabMouse", 1));
    EXPECT_EQ(r.events(), (std::vector<Event>{{"TabClick", {"insert", "Insert"}}}));
    EXPECT_EQ(shownCategories(), (std::vector<std::string>{"grpIns"}));
}

// The Black theme draws the active tab's caption black and every other one white.
TEST_F(Clicks, TheClickedTabTakesTheActiveCaptionColour) {
    int32_t black = 0;
    r.control.LoadTheme(black);
    r.click(r.at("TabMouse", 1));
    EXPECT_EQ(r.at("Tab_caption", 1).foreColor(), 0x000000);
    EXPECT_EQ(r.at("Tab_caption", 0).foreColor(), 0xFFFFFF);
}

TEST_F(Clicks, AnItemShowsItsPressedFaceAndRaisesButtonClickWithItsShownCaption) {
    const int k = r.member("ButMouse", "file_open");
    const auto p = r.centreOf(r.item("file_open"));
    r.press(p);
    for (const char* piece : {"Button_left_over", "Button_center_over", "Button_right_over"}) {
        EXPECT_TRUE(r.visible(piece, k)) << piece;
    }
    EXPECT_TRUE(r.events().empty());
    r.release(p);
    for (const char* piece : {"Button_left_over", "Button_center_over", "Button_right_over"}) {
        EXPECT_FALSE(r.visible(piece, k)) << piece;
    }
    EXPECT_EQ(r.events(), (std::vector<Event>{{"ButtonClick", {"file_open", "Open"}}}));

    // A release away from the item is no click, but the face still goes.
    r.container.clearLog();
    r.press(p);
    r.release(r.pointIn(r.single("Barra2"), 6000, 1500));
    EXPECT_FALSE(r.visible("Button_center_over", k));
    EXPECT_TRUE(r.events().empty());
}

// The host may rebuild the ribbon from inside the event; the handler goes on with what it left
// and the new ribbon answers the mouse.
TEST_F(Clicks, AHostHandlerMayClearAndRebuildInsideButtonClick) {
    r.container.setEventHandler([&](std::string_view name, const host::Args&) {
        if (name != "ButtonClick") return;
        r.container.setEventHandler({});
        r.control.Clear();
        r.addTab("home", "Home");
        r.addCat("grpOnly", "home", "Only", false);
        r.addButton("only", "grpOnly", "Only");
    });
    r.click(r.item("edit_copy"));
    EXPECT_EQ(r.control.state().itemCount, 1);

    r.container.clearLog();
    r.moveOver(r.item("only"));
    EXPECT_TRUE(r.visible("Button_left", r.member("ButMouse", "only")));
    r.click(r.item("only"));
    EXPECT_EQ(r.events(), (std::vector<Event>{{"ButtonClick", {"only", "Only"}}}));
}

// The tab click brings the clicked tab's right piece to the front after its event; a handler
// that cleared the ribbon leaves no such piece, and that step alone is skipped.
TEST_F(Clicks, AHostHandlerMayClearInsideTabClick) {
    r.container.setEventHandler([&](std::string_view name, const host::Args&) {
        if (name == "TabClick") r.control.Clear();
    });
    r.click(r.at("TabMouse", 1));
    EXPECT_EQ(r.control.state().tabCount, 0);
    EXPECT_EQ(r.surface().array("Tab_right").count(), 1);
    EXPECT_EQ(r.events().size(), 1u);
}

// The body only lights the category; the launcher, reached through the body, raises CatClick
// with the category's identifier and shown caption.
TEST_F(Clicks, TheLauncherRaisesCatClickAndTheBodyNothing) {
    const int file = r.member("Cat_Caption", "grpFile");
    const int edit = r.member("Cat_Caption", "grpEdit");
    r.moveTo(r.pointIn(r.category("grpFile"), 30, 30));
    r.click(r.pointIn(r.category("grpEdit"), 30, 30));
    EXPECT_TRUE(r.visible("Cat_Center_on", edit));
    EXPECT_FALSE(r.visible("Cat_Center_on", file));
    EXPECT_TRUE(r.events().empty());

    r.moveTo(r.pointIn(r.category("grpFile"), 30, 30));
    r.moveOver(r.at("Cat_Dlg_on", file));
    r.click(r.at("Cat_Dlg_over", file));
    EXPECT_EQ(r.events(), (std::vector<Event>{{"CatClick", {"grpFile", "File"}}}));
}

TEST_F(Clicks, TheApplicationButtonRaisesMainMenuClick) {
    r.click(r.single("ButtonRibbon"));
    EXPECT_EQ(r.events(), (std::vector<Event>{{"MainMenuClick", {}}}));
    EXPECT_TRUE(r.visible("ButtonRibbonover"));
    EXPECT_FALSE(r.visible("ButtonRibbonon"));
}

// Field items report under their host names: a pick in a combo box and a date chosen in a
// picker's calendar, written in the pattern the picker was added with.
TEST_F(Clicks, FieldItemsRaiseComboClickAndDatePickClick) {
    std::string id = "size", cat = "grpEdit", caption = "Size", tip;
    r.control.AddComboBox(id, cat, caption, tip, "cboSize", 900);
    r.control.AddComboBoxItem("cboSize", "Small");
    r.control.AddComboBoxItem("cboSize", "Large");
    struct Picker {
        const char* name;
        const char* format;
        const char* shown;
    };
    const Picker pickers[] = {{"dpIso", "yyyy-mm-dd", "2024-03-07"},
                              {"dpDay", "dd/mm/yyyy", "07/03/2024"},
                              {"dpShort", "d.m.yy", "7.3.24"}};
    for (const Picker& p : pickers) {
        std::string pid = p.name, pcat = "grpEdit", pcaption = p.name, ptip;
        r.control.AddDatePicker(pid, pcat, pcaption, ptip, p.name, 1355, p.format);
    }
    r.control.Refresh();
    r.container.clearLog();

    r.surface().userPick(r.at("cboBox", r.member("cboBox", "cboSize")), 1);
    EXPECT_EQ(r.events(), (std::vector<Event>{{"ComboClick", {"cboSize", "Large"}}}));
    for (const Picker& p : pickers) {
        SCOPED_TRACE(p.format);
        r.container.clearLog();
        r.surface().userCloseUp(r.at("datePick", r.member("datePick", p.name)),
                                host::makeDate(2024, 3, 7));
        EXPECT_EQ(r.events(), (std::vector<Event>{{"DatePickClick", {p.name, p.shown}}}));
    }
}

// Item menus go to a scripted presenter on the process's window services, owned by a window of
// the test's own; everything is put back afterwards.
class ItemMenus : public Clicks {
protected:
    ItemMenus() : previous_(ws.menuPresenter()) {
        ws.setMenuPresenter(&menus);
        window_ = ws.createWindow();
    }
    ~ItemMenus() override {
        ws.destroyWindow(window_);
        ws.setMenuPresenter(previous_);
    }
    void addMenu(const std::string& item, const std::string& key, const std::string& caption) {
        host::Flag submenus = host::False;
        r.control.AddButtonMenu(item, key, caption, submenus);
    }

    host::WindowServices& ws = host::WindowServices::shared();
    host::ScriptedMenuPresenter menus;

private:
    host::MenuPresenter* previous_;
    host::WindowHandle window_ = 0;
};

// A choice reports its key with an empty caption; a dismissal reports an empty key.
TEST_F(ItemMenus, AnItemWithAMenuReportsTheChoiceOrTheDismissal) {
    addMenu("file_open", "recent", "Recent");
    addMenu("file_open", "browse", "Browse");
    menus.choose("Browse");
    r.click(r.item("file_open"));
    EXPECT_EQ(menus.shown().size(), 1u);
    menus.dismiss();
    r.click(r.item("file_open"));
    EXPECT_EQ(r.events(),
              (std::vector<Event>{{"ButtonClick", {"browse", ""}}, {"ButtonClick", {"", ""}}}));
}

// Of two items whose identifiers differ only in case, the first one's menu decides for both.
TEST_F(ItemMenus, TheFirstItemOfAnIdentifierIgnoringCaseDecides) {
    r.addButton("Dup", "grpEdit", "First");
    r.addButton("dup", "grpEdit", "Second");
    addMenu("Dup", "only", "Only");
    r.container.clearLog();
    menus.choose("Only");
    r.click(r.item("dup"));
    EXPECT_EQ(menus.shown().size(), 1u);
    EXPECT_EQ(r.events(), (std::vector<Event>{{"ButtonClick", {"only", ""}}}));
}

}  // namespace
}  // namespace corvane::core
