// The classic tab strip and body: tabs side by side from the application button with the first
// drawn active, the strip completing past a failing step; the categories of the active tab with
// the worked frame numbers, launchers, captions over narrow and wide rows, which categories
// show, rebuilding from scratch, the stacking order and the one yield to the host, and a body
// failure that reaches the caller.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ClassicFixture.h"

namespace corvane::classic {
namespace {

using host::Variant;
using test::ClassicRibbon;
using test::hostErrorOf;
using test::upTo;

const char* const TabArrays[] = {"Tab_caption",   "Tab_left",        "Tab_center",     "Tab_right",
                                 "Tab_left_over", "Tab_center_over", "Tab_right_over", "TabMouse"};
const char* const CategoryArrays[] = {"Cat_Left_off", "Cat_Left_on",    "Cat_Right_off",
                                      "Cat_Right_on", "Cat_Center_off", "Cat_Center_on",
                                      "Cat_Caption",  "CatMouse",       "Cat_Dlg",
                                      "Cat_Dlg_on",   "Cat_Dlg_over"};
const char* const ButtonArrays[] = {
    "Button_left",       "Button_center",  "Button_right", "Button_left_over", "Button_center_over",
    "Button_right_over", "Button_Caption", "Button_Icon",  "Glip_on",          "Glip_off",
    "ButMouse"};

constexpr int32_t Inactive = 0x8B4215;
constexpr int32_t Active = 0x123456;

// ---- Tab strip ----

TEST(ClassicLayoutTabs, WithoutTabsTheDesignMembersStayHidden) {
    ClassicRibbon r;
    r.layoutTabs();
    for (const char* array : TabArrays) {
        SCOPED_TRACE(array);
        EXPECT_EQ(r.members(array), upTo(1));
        EXPECT_FALSE(r.at(array, 0).visible());
    }
    EXPECT_EQ(r.at("Tab_left", 0).left(), 960);  // its design place
}

TEST(ClassicLayoutTabs, TabsStandSideBySideWithTheFirstDrawnActive) {
    ClassicRibbon r;
    r.state().classicTabCaptionColor = Variant(Inactive);
    r.state().classicActiveTabCaptionColor = Variant(Active);
    r.tab("home", "Home");      // 240 wide
    r.tab("insert", "Insert");  // 360 wide
    r.tab("view", "View");
    r.state().classicActiveTabId = "view";  // the strip marks its first tab whatever is active
    r.layoutTabs();

    struct Row {
        float left, centerLeft, width, rightLeft;
        bool frame;
        int32_t colour;
    };
    const Row rows[] = {
        {690, 840, 240, 1080, true, Active},
        {1230, 1380, 360, 1740, false, Inactive},
        {1890, 2040, 240, 2280, false, Inactive},
    };
    for (const char* array : TabArrays) EXPECT_EQ(r.members(array), upTo(3)) << array;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Row& w = rows[i];
        EXPECT_EQ(r.at("Tab_left", i).left(), w.left);
        EXPECT_EQ(r.at("Tab_center", i).left(), w.centerLeft);
        EXPECT_EQ(r.at("Tab_center", i).width(), w.width);
        EXPECT_EQ(r.at("Tab_caption", i).left(), w.centerLeft);
        EXPECT_EQ(r.at("Tab_right", i).left(), w.rightLeft);
        EXPECT_EQ(r.at("TabMouse", i).left(), w.left);
        EXPECT_EQ(r.at("TabMouse", i).width(), w.width + 300);
        EXPECT_EQ(r.at("Tab_center_over", i).left(), w.centerLeft);
        EXPECT_EQ(r.at("Tab_center_over", i).width(), w.width);
        EXPECT_EQ(r.at("Tab_left_over", i).left(), w.left);
        EXPECT_EQ(r.at("Tab_right_over", i).left(), w.rightLeft);
        EXPECT_EQ(r.at("Tab_caption", i).top(), 455);
        for (const char* a : {"Tab_left", "Tab_center", "Tab_right", "Tab_left_over",
                              "Tab_center_over", "Tab_right_over", "TabMouse"}) {
            EXPECT_EQ(r.at(a, i).top(), 395) << a;
        }
        EXPECT_EQ(r.at("Tab_caption", i).foreColor(), w.colour);
        for (const char* a : {"Tab_left", "Tab_center", "Tab_right"}) {
            EXPECT_EQ(r.at(a, i).visible(), w.frame) << a;
        }
        for (const char* a : {"Tab_left_over", "Tab_center_over", "Tab_right_over"}) {
            EXPECT_FALSE(r.at(a, i).visible()) << a;
        }
        EXPECT_TRUE(r.at("Tab_caption", i).visible());
        EXPECT_TRUE(r.at("TabMouse", i).visible());
        // The hit area in front of everything of its tab.
        EXPECT_LT(r.z("TabMouse", i), r.z("Tab_caption", i));
        EXPECT_LT(r.z("Tab_caption", i), r.z("Tab_right_over", i));
        EXPECT_LT(r.z("Tab_left", i), r.z("Tab_center", i));
    }
}

TEST(ClassicLayoutTabs, EachRunReplacesThePreviousMembers) {
    ClassicRibbon r;
    r.tab("home");
    r.tab("insert");
    r.layoutTabs();
    r.tab("view");
    r.layoutTabs();
    r.layoutTabs();
    for (const char* array : TabArrays) EXPECT_EQ(r.members(array), upTo(3)) << array;
    EXPECT_EQ(r.at("Tab_caption", 2).caption(), "view");
}

// A step that fails is skipped and the strip still completes, where the body would stop.
TEST(ClassicLayoutTabs, FailingStepIsSkippedAndTheStripCompletes) {
    ClassicRibbon r;
    r.state().classicTabCaptionColor = Variant("not a colour");
    r.tab("home", "Home");
    r.tab("insert", "Insert");
    r.tab("view", "View");
    r.layoutTabs();
    EXPECT_EQ(r.members("TabMouse"), upTo(3));
    EXPECT_EQ(r.at("Tab_right", 2).left(), 2280);
    EXPECT_TRUE(r.at("TabMouse", 2).visible());
    EXPECT_TRUE(r.at("Tab_caption", 2).visible());
}

// ---- Body ----

// Two buttons of 735 (645-wide captions) make the worked 1500-twip row.
const std::map<std::string, host::TextSize> WorkedSizes{
    {"Clipboard", {900, 240}}, {"Paste", {645, 165}}, {"Copy", {645, 165}}};

void addWorkedCategories(ClassicRibbon& r, bool launcher) {
    r.tab("home");
    r.category("clip", "home", "Clipboard", launcher);
    r.button("paste", "clip", "Paste");
    r.button("copy", "clip", "Copy");
    r.category("font", "home", "Font");  // no buttons: 240 wide under the fixed metrics
}

TEST(ClassicLayoutCategories, WorkedFrameAroundAWiderRow) {
    for (bool launcher : {false, true}) {
        SCOPED_TRACE(launcher ? "with launcher" : "without launcher");
        ClassicRibbon r(WorkedSizes);
        addWorkedCategories(r, launcher);
        r.layoutCategories();

        EXPECT_EQ(r.at("Cat_Left_off", 0).left(), 120);
        EXPECT_EQ(r.at("Cat_Center_off", 0).left(), 180);
        EXPECT_EQ(r.at("Cat_Center_off", 0).width(), 1500);
        EXPECT_EQ(r.at("Cat_Caption", 0).left(), 480);  // centred over the buttons
        EXPECT_EQ(r.at("Cat_Right_off", 0).left(), 1680);
        EXPECT_EQ(r.at("CatMouse", 0).left(), 120);
        EXPECT_EQ(r.at("CatMouse", 0).width(), 1635);
        EXPECT_EQ(r.at("Cat_Center_on", 0).left(), 180);
        EXPECT_EQ(r.at("Cat_Center_on", 0).width(), 1500);
        EXPECT_EQ(r.at("Cat_Left_on", 0).left(), 120);
        EXPECT_EQ(r.at("Cat_Right_on", 0).left(), 1680);
        EXPECT_EQ(r.at("ButMouse", 1).left(), 180);
        EXPECT_EQ(r.at("ButMouse", 2).left(), 945);
        // The next frame touches this one's right edge.
        EXPECT_EQ(r.at("Cat_Left_off", 1).left(), 1755);
        EXPECT_EQ(r.at("Cat_Center_off", 1).left(), 1815);
        EXPECT_EQ(r.at("Cat_Center_off", 1).width(), 240);

        // The launcher in the frame's corner, shown only when the category has one.
        for (const char* a : {"Cat_Dlg", "Cat_Dlg_on", "Cat_Dlg_over"}) {
            EXPECT_EQ(r.at(a, 0).left(), 1470) << a;
            EXPECT_EQ(r.at(a, 0).top(), 1815) << a;
        }
        EXPECT_EQ(r.at("Cat_Dlg", 0).visible(), launcher);
        EXPECT_FALSE(r.at("Cat_Dlg_on", 0).visible());
        EXPECT_FALSE(r.at("Cat_Dlg_over", 0).visible());

        EXPECT_EQ(r.at("Cat_Caption", 0).tag(), "clip");
        EXPECT_EQ(r.at("Cat_Caption", 0).caption(), "Clipboard");
        for (const char* a :
             {"Cat_Caption", "Cat_Center_off", "Cat_Left_off", "Cat_Right_off", "CatMouse"}) {
            EXPECT_TRUE(r.at(a, 1).visible()) << a;
        }
        for (const char* a : {"Cat_Center_on", "Cat_Left_on", "Cat_Right_on"}) {
            EXPECT_FALSE(r.at(a, 0).visible()) << a;
        }
        // Frames keep their design rows.
        EXPECT_EQ(r.at("CatMouse", 1).top(), 750);
        EXPECT_EQ(r.at("Cat_Caption", 1).top(), 1800);
    }
}

TEST(ClassicLayoutCategories, BodyAgainstItsCaptionAndLauncher) {
    struct Case {
        const char* name;
        bool launcher;
        bool button;
        float bodyWidth;
    };
    const Case cases[] = {
        {"no buttons", false, false, 900},
        {"no buttons, with launcher", true, false, 1125},
        {"caption wider than the row", false, true, 900},
        {"launcher and caption wider than the row", true, true, 1125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClassicRibbon r({{"Clipboard", {900, 240}}, {"Paste", {645, 165}}});
        r.tab("home");
        r.category("clip", "home", "Clipboard", c.launcher);
        if (c.button) r.button("paste", "clip", "Paste");
        r.layoutCategories();
        EXPECT_EQ(r.at("Cat_Center_off", 0).width(), c.bodyWidth);
        // The caption stays at the body's left, and so do the buttons.
        EXPECT_EQ(r.at("Cat_Caption", 0).left(), 180);
        EXPECT_EQ(r.members("ButMouse"), upTo(c.button ? 2 : 1));
        if (c.button) {
            EXPECT_EQ(r.at("ButMouse", 1).left(), 180);
        }
    }
}

TEST(ClassicLayoutCategories, OnlyCategoriesOfTheActiveTabShow) {
    ClassicRibbon r;
    r.tab("", "Blank");  // an empty identifier makes no tab active
    r.tab("home");
    r.tab("insert");
    r.category("untabbed", "", "Untabbed");
    r.category("wrongCase", "Home", "Wrong case");
    r.category("other", "insert", "Other");
    r.category("mine", "home", "Mine");
    r.category("mine2", "home", "Mine too");
    r.button("b", "other", "Hidden");  // its category is not shown, so neither is it
    r.layoutCategories();
    EXPECT_EQ(r.members("CatMouse"), upTo(2));
    EXPECT_EQ(r.at("Cat_Caption", 0).tag(), "mine");
    EXPECT_EQ(r.at("Cat_Caption", 1).tag(), "mine2");
    EXPECT_EQ(r.members("ButMouse"), upTo(1));
}

TEST(ClassicLayoutCategories, ActiveTabWithoutCategoriesShowsNothing) {
    ClassicRibbon r;
    r.tab("home");
    r.tab("empty");
    r.category("a", "home", "Alpha", true);
    r.category("b", "home", "Beta");
    r.button("x", "a", "X", true);
    r.button("y", "b", "Y");
    r.layoutCategories();
    ASSERT_EQ(r.members("CatMouse"), upTo(2));

    r.state().classicActiveTabId = "empty";
    r.layoutCategories();
    for (const char* array : CategoryArrays) {
        SCOPED_TRACE(array);
        EXPECT_EQ(r.members(array), upTo(1));
        EXPECT_FALSE(r.at(array, 0).visible());
    }
    for (const char* array : ButtonArrays) {
        SCOPED_TRACE(array);
        EXPECT_EQ(r.members(array), upTo(1));
        EXPECT_FALSE(r.at(array, 0).visible());
    }
}

TEST(ClassicLayoutCategories, EachRunStartsFromScratch) {
    ClassicRibbon r;
    r.tab("home");
    r.category("a", "home", "Alpha");
    r.category("b", "home", "Beta");
    r.button("x", "a", "X");
    r.button("y", "b", "Y");
    r.button("z", "b", "Z");
    r.layoutCategories();
    r.layoutCategories();
    for (const char* array : CategoryArrays) EXPECT_EQ(r.members(array), upTo(2)) << array;
    for (const char* array : ButtonArrays) EXPECT_EQ(r.members(array), upTo(4)) << array;
    EXPECT_EQ(r.at("ButMouse", 3).tag(), "z");
}

TEST(ClassicLayoutCategories, ButtonsLieInFrontOfTheCategoryHitAreas) {
    ClassicRibbon r;
    r.tab("home");
    r.category("a", "home", "Alpha", true);
    r.category("b", "home", "Beta", true);
    r.button("x", "a", "X", true);
    r.button("y", "b", "Y");
    r.layoutCategories();
    for (int v = 0; v < 2; ++v) {
        SCOPED_TRACE(v);
        EXPECT_LT(r.z("CatMouse", v), r.z("Cat_Caption", v));
        EXPECT_LT(r.z("Cat_Caption", v), r.z("Cat_Right_on", v));
        EXPECT_LT(r.z("Cat_Dlg_over", v), r.z("CatMouse", v));
        EXPECT_LT(r.z("Cat_Dlg_on", v), r.z("Cat_Dlg", v));
    }
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        for (int v = 0; v < 2; ++v) EXPECT_LT(r.z("ButMouse", k), r.z("Cat_Dlg_over", v));
        EXPECT_LT(r.z("ButMouse", k), r.z("Glip_on", k));
        EXPECT_LT(r.z("Glip_off", k), r.z("Button_Caption", k));
        EXPECT_LT(r.z("Button_Icon", k), r.z("Button_center_over", k));
        EXPECT_FALSE(r.at("Button_center_over", k).visible());
    }
}

// The host runs its pending events once, after the frames and buttons are placed and before the
// button pieces come to the front; a tab click handled there lays the body out again.
TEST(ClassicLayoutCategories, YieldsOnceBeforeTheButtonsComeToTheFront) {
    ClassicRibbon r;
    r.tab("home");
    r.category("a", "home", "Alpha");
    r.button("x", "a", "X");
    int yields = 0;
    bool placedAtYield = false, catInFrontAtYield = false;
    r.container().setYieldHandler([&] {
        ++yields;
        placedAtYield = r.members("ButMouse") == upTo(2) && r.at("ButMouse", 1).visible();
        catInFrontAtYield = r.z("CatMouse", 0) < r.z("ButMouse", 1);
    });
    r.layoutCategories();
    EXPECT_EQ(yields, 1);
    EXPECT_TRUE(placedAtYield);
    EXPECT_TRUE(catInFrontAtYield);
    EXPECT_LT(r.z("ButMouse", 1), r.z("CatMouse", 0));
}

TEST(ClassicLayoutCategories, LayoutRunAgainWhileYieldingLeavesOneConsistentBody) {
    ClassicRibbon r;
    r.tab("home");
    r.tab("insert");
    r.category("a", "home", "Alpha");
    r.category("b", "insert", "Beta");
    r.button("x", "a", "X");
    r.button("y", "b", "Y");
    r.button("z", "b", "Z");
    int yields = 0;
    r.container().setYieldHandler([&] {
        // The first yield stands for a click on the second tab.
        if (++yields == 1) {
            r.state().classicActiveTabId = "insert";
            r.layoutCategories();
        }
    });
    r.layoutCategories();
    EXPECT_EQ(yields, 2);
    EXPECT_EQ(r.at("Cat_Caption", 0).tag(), "b");
    for (const char* array : ButtonArrays) EXPECT_EQ(r.members(array), upTo(3)) << array;
    EXPECT_EQ(r.at("ButMouse", 2).tag(), "z");
    EXPECT_LT(r.z("ButMouse", 2), r.z("CatMouse", 0));
}

TEST(ClassicLayoutCategories, AFullListOfCategoriesIsLaidOut) {
    ClassicRibbon r;
    r.tab("home");
    for (int i = 0; i < 31; ++i) r.category("c" + std::to_string(i), "home", "C");
    r.layoutCategories();
    EXPECT_EQ(r.members("CatMouse"), upTo(31));
    // Caption 60 wide: each frame 60 + 60 + 75.
    EXPECT_EQ(r.at("Cat_Left_off", 30).left(), 120 + 30 * 195);
    EXPECT_EQ(r.at("Cat_Caption", 30).tag(), "c30");
}

// Nothing in the body is trapped: a body that runs past the 16-bit button start fails the run
// with the overflow, before the yield.
TEST(ClassicLayoutCategories, FailureEndsTheRunAndReachesTheCaller) {
    ClassicRibbon r;
    r.tab("home");
    const std::string wide(100, 'w');  // 6000 twips under the fixed metrics
    for (int i = 0; i < 8; ++i) r.category("c" + std::to_string(i), "home", wide);
    int yields = 0;
    r.container().setYieldHandler([&] { ++yields; });
    EXPECT_EQ(hostErrorOf([&] { r.layoutCategories(); }).number(), 6);
    EXPECT_EQ(yields, 0);
    // Frames 0 to 5 start below 32768; the seventh body would start at 36990.
    EXPECT_EQ(r.members("CatMouse"), upTo(7));
    EXPECT_TRUE(r.at("CatMouse", 5).visible());
    EXPECT_FALSE(r.at("CatMouse", 6).visible());

    // The next run clears what the failed one left.
    r.tab("small");
    r.category("s", "small", "S");
    r.button("b", "s", "B");
    r.state().classicActiveTabId = "small";
    r.layoutCategories();
    for (const char* array : CategoryArrays) EXPECT_EQ(r.members(array), upTo(1)) << array;
    for (const char* array : ButtonArrays) EXPECT_EQ(r.members(array), upTo(2)) << array;
    EXPECT_EQ(yields, 1);
}

}  // namespace
}  // namespace corvane::classic
