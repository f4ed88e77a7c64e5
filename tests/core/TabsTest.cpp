// The tab list and the tab strip: AddTab, EditTab, RenameTab, TabSearch, TabSelect and the
// strip's geometry, colours, order and members, with fixed text metrics (60 twips a character)
// and the built-in theme pictures.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "RecordingSite.h"
#include "core/DEREdededUriderav.h"
#include "host/HostError.h"

namespace corvane::core {
namespace {

using host::Variant;
using test::hostErrorOf;
using test::RecordingSite;

constexpr int32_t Black = 0;
constexpr int32_t Blue = 1;

// The tab strip group in the order its members are loaded at one index.
constexpr std::array<const char*, 8> TabStrip{"Tab_caption",    "Tab_left",      "Tab_center",
                                              "Tab_right",      "Tab_left_over", "Tab_center_over",
                                              "Tab_right_over", "TabMouse"};

struct Control {
    explicit Control(int32_t theme = Blue) : c(&site) { c.LoadTheme(theme); }

    int32_t add(std::string id, std::string caption, host::Flag visible = host::True) {
        return c.AddTab(id, caption, visible);
    }
    host::Element& at(const char* name, int index) { return c.surface().array(name)[index]; }
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const TabRecord& t : c.state().tabs) out.push_back(t.ID);
        return out;
    }

    RecordingSite site;
    DEREdededUriderav c;
};

// Each tab is a left piece, a middle piece as wide as its caption and a right piece; the first
// starts at the application button's width (690), each next one where the one before ends.
TEST(Tabs, StripStandsSideBySideFromTheApplicationButton) {
    Control t;
    ASSERT_EQ(t.at("Tab_left", 0).width(), 150);  // the theme's 10-pixel pieces
    EXPECT_EQ(t.add("home", "home"), 0);
    EXPECT_EQ(t.add("insert", "insert"), 1);
    EXPECT_EQ(t.add("view", "view"), 2);

    struct Expected {
        float left, center, width, right;
    };
    const Expected cases[] = {
        {690, 840, 240, 1080},    // "Home", 4 characters
        {1230, 1380, 360, 1740},  // "Insert", 6
        {1890, 2040, 240, 2280},  // "View", 4
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Expected& e = cases[i];
        EXPECT_EQ(t.at("Tab_left", i).left(), e.left);
        EXPECT_EQ(t.at("Tab_center", i).left(), e.center);
        EXPECT_EQ(t.at("Tab_center", i).width(), e.width);
        EXPECT_EQ(t.at("Tab_right", i).left(), e.right);
        EXPECT_EQ(t.at("Tab_caption", i).left(), e.center);
        EXPECT_EQ(t.at("Tab_caption", i).width(), e.width);
        EXPECT_EQ(t.at("Tab_left_over", i).left(), e.left);
        EXPECT_EQ(t.at("Tab_center_over", i).left(), e.center);
        EXPECT_EQ(t.at("Tab_center_over", i).width(), e.width);
        EXPECT_EQ(t.at("Tab_right_over", i).left(), e.right);
        EXPECT_EQ(t.at("TabMouse", i).left(), e.left);
        EXPECT_EQ(t.at("TabMouse", i).width(), 150 + e.width + 150);
        EXPECT_EQ(t.at("Tab_caption", i).top(), 455);
        for (const char* piece : TabStrip) {
            if (std::string(piece) != "Tab_caption") {
                EXPECT_EQ(t.at(piece, i).top(), 395) << piece;
            }
        }
        if (i > 0) {
            EXPECT_EQ(t.at("Tab_left", i).left(), t.at("Tab_right", i - 1).left() + 150);
        }
    }
}

// Only tab 0 is drawn active by the strip; every caption shows; the hover pieces stay hidden.
TEST(Tabs, StripDrawsTheFirstTabActiveInTheThemeColours) {
    struct Case {
        int32_t theme;
        int32_t active, other;
    };
    const Case cases[] = {{Black, 0x000000, 0xFFFFFF}, {Blue, 0x8B4215, 0x8B4215}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.theme);
        Control t(k.theme);
        t.add("home", "home");
        t.add("insert", "insert");
        t.add("view", "view");
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(t.at("Tab_caption", i).foreColor(), i == 0 ? k.active : k.other);
            EXPECT_TRUE(t.at("Tab_caption", i).visible());
            for (const char* piece : {"Tab_left", "Tab_center", "Tab_right"}) {
                EXPECT_EQ(t.at(piece, i).visible(), i == 0) << piece;
            }
            for (const char* piece : {"Tab_left_over", "Tab_center_over", "Tab_right_over"}) {
                EXPECT_FALSE(t.at(piece, i).visible()) << piece;
            }
        }
    }
}

// Each tab's hit area lies in front of its pieces and caption, and later tabs in front of
// earlier ones, so the mouse reaches the hit areas.
TEST(Tabs, StripBringsEachTabToTheFrontWithItsHitAreaFrontmost) {
    Control t;
    t.add("home", "home");
    t.add("insert", "insert");
    const auto& order = t.c.surface().order();
    const char* frontToBack[] = {"TabMouse",      "Tab_caption",     "Tab_right_over",
                                 "Tab_left_over", "Tab_center_over", "Tab_right",
                                 "Tab_left",      "Tab_center"};
    for (int tab = 1, z = 0; tab >= 0; --tab) {
        for (const char* name : frontToBack) {
            ASSERT_LT(size_t(z), order.size());
            EXPECT_EQ(order[size_t(z)], &t.at(name, tab)) << "z " << z << " " << name;
            ++z;
        }
    }
    // The hit area of tab 0 is what a press on its caption reaches.
    const host::Element& caption = t.at("Tab_caption", 0);
    EXPECT_EQ(t.c.surface().hitTest(caption.left() + 10, caption.top() + 10), &t.at("TabMouse", 0));
}

// A hidden tab keeps its place and caption; only its hit area goes.
TEST(Tabs, TabNotVisibleKeepsItsPlaceButLosesItsHitArea) {
    Control t;
    t.add("home", "home");
    t.add("secret", "secret", host::False);
    t.add("view", "view");
    EXPECT_TRUE(t.at("TabMouse", 0).visible());
    EXPECT_FALSE(t.at("TabMouse", 1).visible());
    EXPECT_TRUE(t.at("Tab_caption", 1).visible());
    EXPECT_EQ(t.at("Tab_caption", 1).caption(), "Secret");
    EXPECT_EQ(t.at("Tab_left", 2).left(), 1890);
    EXPECT_EQ(t.c.state().tabs[1].Visible, host::False);
}

TEST(Tabs, AddTabPreparesTheCaptionAndWritesItBack) {
    struct Case {
        const char* given;
        const char* stored;
    };
    const Case cases[] = {
        {"tools & options", "Tools && Options"},  // a label would take one "&" as an access key
        {"a&&b", "A&&&&b"},
        {"first\r\nsecond", "First Second"},  // one line in the strip
        {"  file\\open | recent ", "File\\Open|Recent"},
        {"", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.given);
        Control t;
        std::string id = "t", caption = k.given;
        host::Flag visible = host::True;
        EXPECT_EQ(t.c.AddTab(id, caption, visible), 0);
        EXPECT_EQ(caption, k.stored);
        EXPECT_EQ(t.c.state().tabs.at(0).Caption, k.stored);
        EXPECT_EQ(t.at("Tab_caption", 0).caption(), k.stored);
        EXPECT_EQ(id, "t");
    }
}

TEST(Tabs, FirstTabBecomesActiveAndClearKeepsTheActiveIdentifier) {
    Control t;
    t.add("Home", "home");
    t.add("Insert", "insert");
    EXPECT_EQ(t.c.state().activeTabId, "Home");
    EXPECT_EQ(t.c.state().tabCount, 2);

    t.c.Clear();
    EXPECT_EQ(t.c.TabSearch("Home"), -1);
    for (const char* name : TabStrip) EXPECT_EQ(t.c.surface().array(name).count(), 1) << name;
    // Numbering starts again, and the identifier that was active stays active.
    EXPECT_EQ(t.add("Other", "other"), 0);
    EXPECT_EQ(t.c.state().activeTabId, "Home");
    EXPECT_EQ(t.add("Home", "home"), 1);
    EXPECT_EQ(t.c.state().activeTabId, "Home");
}

TEST(Tabs, RefusedTabReturnsZeroAndChangesNothing) {
    Control t;
    t.c.UsePermissions(host::True);
    t.c.Permissions("home;view");
    EXPECT_EQ(t.add("HOME", "home"), 0);  // the list matches ignoring case
    EXPECT_EQ(t.add("view", "view"), 1);

    std::string id = "insert", caption = "a & b";
    host::Flag visible = host::True;
    const float rightEnd = t.at("Tab_right", 1).left();
    EXPECT_EQ(t.c.AddTab(id, caption, visible), 0);
    EXPECT_EQ(caption, "a & b");  // not written back
    EXPECT_EQ(t.ids(), (std::vector<std::string>{"HOME", "view"}));
    EXPECT_EQ(t.c.state().tabCount, 2);
    EXPECT_EQ(t.c.surface().array("Tab_caption").count(), 2);
    EXPECT_EQ(t.at("Tab_right", 1).left(), rightEnd);

    // With no one allowed, nothing is recorded and the active identifier stays empty.
    Control none;
    none.c.UsePermissions(host::True);
    EXPECT_EQ(none.add("home", "home"), 0);
    EXPECT_EQ(none.c.state().tabCount, 0);
    EXPECT_EQ(none.c.state().activeTabId, "");
}

// The list's 16-bit counter cannot count a 32,768th tab; that tab is refused and the last one
// keeps its record.
TEST(Tabs, FullListRefusesTheTabWithoutTouchingAnExistingRecord) {
    Control t;
    ControlState& s = t.c.state();
    s.tabs.resize(32767, TabRecord{"x", "X", host::True});
    s.tabs.back().ID = "last";
    s.tabCount = 32767;
    std::string id = "extra", caption = "extra";
    host::Flag visible = host::True;
    EXPECT_EQ(t.c.AddTab(id, caption, visible), 0);
    EXPECT_EQ(s.tabCount, 32767);
    EXPECT_EQ(s.tabs.size(), 32767u);
    EXPECT_EQ(s.tabs.back().ID, "last");
    EXPECT_EQ(s.tabs.back().Caption, "X");
}

// After every layout the eight arrays hold members 0 to tabCount - 1, also after a layout with
// fewer tabs than the one before.
TEST(Tabs, StripLeavesNoStaleMemberAfterALayoutWithFewerTabs) {
    Control t;
    for (const char* id : {"a", "b", "c", "d"}) t.add(id, id);
    for (const char* name : TabStrip) EXPECT_EQ(t.c.surface().array(name).ubound(), 3) << name;

    t.c.state().tabs.resize(2);
    t.c.state().tabCount = 2;
    int16_t position = 1;
    t.c.EditTab(position, "bee");
    for (const char* name : TabStrip) {
        const host::ElementArray& a = t.c.surface().array(name);
        EXPECT_EQ(a.count(), 2) << name;
        EXPECT_EQ(a.ubound(), 1) << name;
    }
    EXPECT_EQ(t.at("Tab_caption", 1).caption(), "Bee");

    // With no tabs left only member 0 stays, showing what it showed.
    t.c.state().tabs.clear();
    t.c.state().tabCount = 0;
    position = 0;
    t.c.EditTab(position, "gone");
    for (const char* name : TabStrip) EXPECT_EQ(t.c.surface().array(name).count(), 1) << name;
    EXPECT_EQ(t.at("Tab_caption", 0).caption(), "A");
}

TEST(Tabs, EditTabRecaptionsAndRelaysTheStrip) {
    Control t;
    t.add("home", "home");
    t.add("insert", "insert");
    t.add("view", "view");
    int16_t position = 1;
    t.c.EditTab(position, "page & layout");
    EXPECT_EQ(t.c.state().tabs[1].Caption, "Page && Layout");
    EXPECT_EQ(t.at("Tab_center", 1).width(), 14 * 60);
    // The tab after it moves along: 1230 + 150 + 840 + 150.
    EXPECT_EQ(t.at("Tab_left", 2).left(), 2370);
    EXPECT_EQ(position, 1);
}

TEST(Tabs, EditTabOutsideTheListChangesNothing) {
    for (int16_t position : {int16_t(-1), int16_t(3), int16_t(32767)}) {
        SCOPED_TRACE(position);
        Control t;
        t.add("home", "home");
        t.add("insert", "insert");
        t.add("view", "view");
        t.c.EditTab(position, "changed");
        for (int i = 0; i < 3; ++i) EXPECT_NE(t.c.state().tabs[size_t(i)].Caption, "Changed");
        EXPECT_EQ(t.c.state().tabCount, 3);
        EXPECT_EQ(t.at("Tab_caption", 1).caption(), "Insert");
        EXPECT_EQ(t.at("Tab_right", 2).left(), 2280);
        EXPECT_EQ(t.c.surface().array("Tab_caption").count(), 3);
    }
}

TEST(Tabs, RenameTabFindsTheTabIgnoringCase) {
    Control t(Black);
    t.add("home", "home");
    t.add("Insert", "insert");
    t.c.RenameTab("INSERT", "add");
    EXPECT_EQ(t.c.state().tabs[1].Caption, "Add");
    EXPECT_EQ(t.at("Tab_caption", 1).caption(), "Add");

    // An unknown identifier changes nothing and lays nothing out: a selected tab stays drawn
    // active, where a layout would draw tab 0 active again.
    int16_t one = 1;
    t.c.TabSelect(one);
    const host::Element* member = &t.at("Tab_left", 1);
    t.c.RenameTab("nothing", "x");
    t.c.RenameTab(" insert", "x");
    EXPECT_EQ(&t.at("Tab_left", 1), member);
    EXPECT_TRUE(t.at("Tab_left", 1).visible());
    EXPECT_EQ(t.c.state().tabs[1].Caption, "Add");
}

TEST(Tabs, TabSearchComparesIdentifiersIgnoringCaseOnly) {
    Control t;
    t.add("Home", "home");
    t.add("Insert", "insert");
    t.add("home", "second home");
    struct Case {
        const char* id;
        int16_t expected;
    };
    const Case cases[] = {
        {"Home", 0},   {"HOME", 0}, {"insert", 1}, {" Home", -1},
        {"Home ", -1}, {"", -1},    {"Hom", -1},
    };
    for (const Case& k : cases) EXPECT_EQ(t.c.TabSearch(k.id), k.expected) << '"' << k.id << '"';
}

// TabSelect redraws the strip's highlight and records the tab, without rebuilding the strip and
// without an event.
TEST(Tabs, TabSelectDrawsTheTabActiveWithoutALayout) {
    Control t(Black);
    t.add("home", "home");
    t.add("insert", "insert");
    t.add("view", "view");
    t.at("Tab_center_over", 2).setVisible(true);  // as a hover leaves it
    const host::Element* member = &t.at("Tab_caption", 1);
    const size_t elements = t.c.surface().order().size();

    int16_t index = 1;
    t.c.TabSelect(index);
    EXPECT_EQ(t.c.state().activeTabId, "insert");
    EXPECT_EQ(&t.at("Tab_caption", 1), member);
    EXPECT_EQ(t.c.surface().order().size(), elements);
    EXPECT_TRUE(t.site.events.empty());
    EXPECT_EQ(index, 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.at("Tab_caption", i).foreColor(), i == 1 ? 0x000000 : 0xFFFFFF);
        for (const char* piece : {"Tab_left", "Tab_center", "Tab_right"}) {
            EXPECT_EQ(t.at(piece, i).visible(), i == 1) << piece;
        }
        for (const char* piece : {"Tab_left_over", "Tab_center_over", "Tab_right_over"}) {
            EXPECT_FALSE(t.at(piece, i).visible()) << piece;
        }
    }
}

TEST(Tabs, TabSelectOutsideTheListDrawsEveryTabInactive) {
    for (int16_t index : {int16_t(-1), int16_t(2), int16_t(500)}) {
        SCOPED_TRACE(index);
        Control t(Black);
        t.add("home", "home");
        t.add("insert", "insert");
        t.c.TabSelect(index);
        EXPECT_EQ(t.c.state().activeTabId, "home");
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(t.at("Tab_caption", i).foreColor(), 0xFFFFFF);
            EXPECT_FALSE(t.at("Tab_center", i).visible());
        }
    }
}

TEST(Tabs, LateBoundCallsConvertAndWriteBack) {
    Control t;
    host::Object& late = t.c;
    host::Args add{Variant("home"), Variant("tools & more"), Variant::boolean(true)};
    EXPECT_EQ(late.call("AddTab", add), Variant(int32_t(0)));  // a Long
    EXPECT_EQ(add[1], Variant("Tools && More"));
    EXPECT_EQ(add[0], Variant("home"));
    host::Args second{Variant("insert"), Variant("insert"), Variant::boolean(false)};
    EXPECT_EQ(late.call("AddTab", second), Variant(int32_t(1)));

    host::Args search{Variant("INSERT")};
    EXPECT_EQ(late.call("TabSearch", search), Variant(int16_t(1)));  // an Integer

    host::Args select{Variant(int32_t(1))};
    late.call("TabSelect", select);
    EXPECT_EQ(t.c.state().activeTabId, "insert");
    EXPECT_EQ(select[0], Variant(int32_t(1)));  // left as the caller gave it

    host::Args edit{Variant(int16_t(0)), Variant("start")};
    late.call("EditTab", edit);
    host::Args rename{Variant("insert"), Variant("more")};
    late.call("RenameTab", rename);
    EXPECT_EQ(t.c.state().tabs[0].Caption, "Start");
    EXPECT_EQ(t.c.state().tabs[1].Caption, "More");

    // A position that does not fit 16 bits fails the call itself.
    host::Args overflow{Variant(int32_t(70000)), Variant("x")};
    EXPECT_EQ(hostErrorOf([&] { late.call("EditTab", overflow); }), host::err::Overflow);
    host::Args badSelect{Variant("one")};
    EXPECT_EQ(hostErrorOf([&] { late.call("TabSelect", badSelect); }), host::err::TypeMismatch);
}

}  // namespace
}  // namespace corvane::core
