// Hover highlighting driven by mouse moves on the surface: each hit area lights its own
// highlight and puts out those of the other groups, the reset areas put out everything, and the
// exceptions (the active tab, the arrow highlight, the category around its items and launcher,
// the application button held down).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/StepGuard.h"
#include "tests/chrome/MouseRibbon.h"

namespace corvane::core {
namespace {

using test::MouseRibbon;

// The built ribbon with one top button and the custom-menu button placed, so every kind of
// hit area is on the surface.
class Hover : public ::testing::Test {
protected:
    Hover() {
        r.build();
        std::string id = "qa_save", caption = "Save", toolTip;
        host::Variant picture;
        r.control.AddTopButton(id, caption, picture, toolTip);
        r.control.ShowCustomMenu(host::True);
        r.control.Resize();
    }

    // Points of the areas that have no element of their own to aim at the middle of.
    MouseRibbon::Point background() { return r.pointIn(r.single("Barra2"), 6000, 1500); }
    MouseRibbon::Point leftEdge() { return r.pointIn(r.single("BarraLeft"), 50, 1500); }
    MouseRibbon::Point rightEdge() { return r.pointIn(r.single("BarraRight"), 50, 1500); }
    MouseRibbon::Point launcher(int k) { return r.centreOf(r.at("Cat_Dlg_on", k)); }

    MouseRibbon r;
};

TEST_F(Hover, TheActiveTabGetsNoHoverFrameAndPutsOutTheOthers) {
    ASSERT_TRUE(r.visible("Tab_center", 0));  // "home" is active
    r.moveOver(r.at("TabMouse", 1));
    for (const char* piece : {"Tab_left_over", "Tab_center_over", "Tab_right_over"}) {
        EXPECT_TRUE(r.visible(piece, 1)) << piece;
    }

    r.moveOver(r.at("TabMouse", 0));
    for (const char* piece : {"Tab_left_over", "Tab_center_over", "Tab_right_over"}) {
        EXPECT_FALSE(r.visible(piece, 0)) << piece;
        EXPECT_FALSE(r.visible(piece, 1)) << piece;
    }
}

// The item's frame goes with the pointer, its arrow highlight stays until another item is
// hovered.
TEST_F(Hover, TheArrowHighlightOutlivesTheItemUntilAnotherItemIsHovered) {
    const int k = r.member("ButMouse", "file_new");
    ASSERT_TRUE(r.visible("Glip_off", k));
    r.moveOver(r.item("file_new"));
    for (const char* piece : {"Button_left", "Button_center", "Button_right", "Glip_on"}) {
        EXPECT_TRUE(r.visible(piece, k)) << piece;
    }

    r.moveTo(background());
    EXPECT_FALSE(r.visible("Button_left", k));
    EXPECT_FALSE(r.visible("Button_center", k));
    EXPECT_TRUE(r.visible("Glip_on", k));

    // Back on the same item: the frame comes back, nothing else changes.
    r.moveOver(r.item("file_new"));
    EXPECT_TRUE(r.visible("Button_left", k));

    const int other = r.member("ButMouse", "file_open");
    r.moveOver(r.item("file_open"));
    EXPECT_FALSE(r.visible("Glip_on", k));
    EXPECT_FALSE(r.visible("Button_left", k));
    EXPECT_TRUE(r.visible("Button_left", other));
    // An item without an arrow never shows one.
    EXPECT_FALSE(r.visible("Glip_on", other));
}

TEST_F(Hover, TheCategoryStaysLitAroundItsItemsAndLauncher) {
    const int file = r.member("Cat_Caption", "grpFile");
    const int edit = r.member("Cat_Caption", "grpEdit");
    auto lit = [&](int c) {
        return r.visible("Cat_Left_on", c) && r.visible("Cat_Center_on", c) &&
               r.visible("Cat_Right_on", c);
    };

    // The body lights the frame and, for a category with a launcher, its launcher mark.
    r.moveTo(r.pointIn(r.category("grpFile"), 30, 30));
    EXPECT_TRUE(lit(file));
    EXPECT_TRUE(r.visible("Cat_Dlg_on", file));

    r.moveOver(r.item("file_new"));
    r.moveOver(r.item("file_open"));
    EXPECT_TRUE(lit(file));
    EXPECT_TRUE(r.visible("Cat_Dlg_on", file));

    // Onto the launcher: its hover shows, the item's frame goes, the category stays lit.
    const int item = r.member("ButMouse", "file_open");
    r.moveTo(launcher(file));
    EXPECT_TRUE(r.visible("Cat_Dlg_over", file));
    EXPECT_FALSE(r.visible("Button_left", item));
    EXPECT_TRUE(lit(file));

    // Back on the body the launcher's hover goes out; the launcher mark stays.
    r.moveTo(r.pointIn(r.category("grpFile"), 30, 30));
    EXPECT_FALSE(r.visible("Cat_Dlg_over", file));
    EXPECT_TRUE(r.visible("Cat_Dlg_on", file));

    // Another category takes the highlight; one without a launcher shows no launcher mark.
    r.moveTo(r.pointIn(r.category("grpEdit"), 30, 30));
    EXPECT_TRUE(lit(edit));
    EXPECT_FALSE(lit(file));
    EXPECT_FALSE(r.visible("Cat_Dlg_on", file));
    EXPECT_FALSE(r.visible("Cat_Dlg_on", edit));
}

// Moving with the button held on the application button turns the pressed face into the hover
// face; the release keeps the hover face.
TEST_F(Hover, HoldingTheApplicationButtonAndMovingShowsTheHoverFace) {
    const auto p = r.centreOf(r.single("ButtonRibbon"));
    r.press(p);
    EXPECT_TRUE(r.visible("ButtonRibbonon"));
    EXPECT_FALSE(r.visible("ButtonRibbonover"));
    r.moveTo({p.x + 15, p.y}, 1);
    EXPECT_FALSE(r.visible("ButtonRibbonon"));
    EXPECT_TRUE(r.visible("ButtonRibbonover"));
    r.release({p.x + 15, p.y});
    EXPECT_TRUE(r.visible("ButtonRibbonover"));
    EXPECT_FALSE(r.visible("ButtonRibbonon"));
}

// One highlight of each group is lit, the pointer then moves to another area, and the table
// says whether the highlight is still on. Areas are named as the hit areas they are.
struct Transition {
    const char* from;
    const char* to;
    const char* highlight;  // an element of the group the first move lit
    bool staysLit;
};

class HoverTransitions : public Hover, public ::testing::WithParamInterface<Transition> {
protected:
    MouseRibbon::Point area(const std::string& name) {
        if (name == "tab") return r.centreOf(r.at("TabMouse", 1));
        if (name == "category") return r.pointIn(r.category("grpEdit"), 30, 30);
        if (name == "item") return r.centreOf(r.item("edit_copy"));
        if (name == "topButton") return r.centreOf(r.at("TBMouse", 0));
        if (name == "application") return r.centreOf(r.single("ButtonRibbon"));
        if (name == "custom") return r.centreOf(r.single("RibbonTopCustom"));
        if (name == "launcher") return launcher(r.member("Cat_Caption", "grpFile"));
        if (name == "Barra2") return background();
        if (name == "BarraLeft") return leftEdge();
        if (name == "BarraRight") return rightEdge();
        // The window buttons, the title bar and the quick-access end cap.
        return r.centreOf(r.single(name));
    }
    host::Element& highlight(const std::string& name) {
        if (name == "Tab_center_over") return r.at(name, 1);
        if (name == "Cat_Center_on") return r.at(name, r.member("Cat_Caption", "grpEdit"));
        if (name == "Cat_Dlg_over") return r.at(name, r.member("Cat_Caption", "grpFile"));
        if (name == "Button_center") return r.at(name, r.member("ButMouse", "edit_copy"));
        if (name == "RibbonTop_over") return r.at(name, 0);
        return r.single(name);
    }
};

// The pointer starts on the body of "grpFile", so its launcher mark shows and the launcher can
// be reached; the category does not matter otherwise.
TEST_P(HoverTransitions, OtherAreasPutOutTheHighlight) {
    const Transition& t = GetParam();
    r.moveTo(r.pointIn(r.category("grpFile"), 30, 30));
    r.moveTo(area(t.from));
    ASSERT_TRUE(highlight(t.highlight).visible()) << "moving over " << t.from;
    r.moveTo(area(t.to));
    EXPECT_EQ(highlight(t.highlight).visible(), t.staysLit);
}

INSTANTIATE_TEST_SUITE_P(Groups, HoverTransitions,
                         ::testing::Values(
                             // Each hit area puts out the other groups.
                             Transition{"item", "tab", "Button_center", false},
                             Transition{"tab", "category", "Tab_center_over", false},
                             Transition{"category", "topButton", "Cat_Center_on", false},
                             Transition{"topButton", "Minoff", "RibbonTop_over", false},
                             Transition{"Maxoff", "application", "Maxon", false},
                             Transition{"Endoff", "Minoff", "Endon", false},
                             Transition{"application", "custom", "ButtonRibbonover", false},
                             Transition{"custom", "item", "RibbonTopCustom_over", false},
                             Transition{"tab", "item", "Tab_center_over", false},
                             Transition{"item", "topButton", "Button_center", false},
                             Transition{"category", "application", "Cat_Center_on", false},
                             Transition{"topButton", "custom", "RibbonTop_over", false},
                             // The launcher puts out the item hover only.
                             Transition{"item", "launcher", "Button_center", false},
                             Transition{"launcher", "item", "Cat_Dlg_over", false},
                             // The reset areas put out everything.
                             Transition{"custom", "RibbonTopRight", "RibbonTopCustom_over", false},
                             Transition{"category", "Barra", "Cat_Center_on", false},
                             Transition{"tab", "Barra2", "Tab_center_over", false},
                             Transition{"topButton", "BarraLeft", "RibbonTop_over", false},
                             Transition{"Minoff", "BarraRight", "Minon", false},
                             Transition{"application", "Barra", "ButtonRibbonover", false},
                             // The item's hover leaves the category around it alone.
                             Transition{"category", "item", "Cat_Center_on", true}),
                         [](const ::testing::TestParamInfo<Transition>& info) {
                             return std::string(info.param.from) + "_to_" + info.param.to;
                         });

// With nothing added, only the design members exist: every handler walks member 0 of its
// arrays and no step fails.
TEST(HoverOnAnEmptyRibbon, EveryAreaCompletesTouchingMemberZeroOnly) {
    MouseRibbon r;
    const int skippedBefore = skippedSteps().count;
    const std::vector<MouseRibbon::Point> points{
        r.centreOf(r.single("ButtonRibbon")), r.centreOf(r.single("Minoff")),
        r.centreOf(r.single("Barra")), r.centreOf(r.single("RibbonTopRight")),
        r.pointIn(r.single("Barra2"), 6000, 1500)};
    for (const MouseRibbon::Point& p : points) r.moveTo(p);
    EXPECT_EQ(skippedSteps().count, skippedBefore);
    for (const char* name : {"TabMouse", "CatMouse", "ButMouse", "TBMouse"}) {
        EXPECT_EQ(r.surface().array(name).count(), 1) << name;
    }
    EXPECT_FALSE(r.visible("Minon"));
    EXPECT_FALSE(r.visible("ButtonRibbonover"));
}

}  // namespace
}  // namespace corvane::core

namespace corvane::core {
namespace {

// The item walk hides what shows on every other item and, where a member is missing, counts the
// skipped step, however the lit pieces and the gaps lie across the items (well over 64 of them,
// so across words of the element layer's member sets).
TEST(HoverOverManyItems, OtherItemsLoseWhatShowsAndEveryGapCountsOnce) {
    MouseRibbon r;
    r.addTab("home", "Home");
    r.addCat("grp", "home", "Group", false);
    const int items = 150;
    for (int i = 0; i < items; ++i) {
        r.addButton("b" + std::to_string(i), "grp", "B" + std::to_string(i), i % 3 == 0);
    }
    host::Surface& s = r.surface();
    const int top = s.array("ButMouse").ubound();
    ASSERT_GE(top, items);
    // Lit pieces here and there, then gaps: members unloaded as a failed step would leave them.
    std::mt19937 random(11);
    const char* pieces[] = {"Button_left", "Button_center", "Button_right", "Glip_on"};
    for (int i = 1; i <= top; ++i) {
        for (const char* piece : pieces) {
            if (random() % 5 == 0) s.array(piece)[i].setVisible(true);
        }
    }
    const int k = 70;
    for (const char* piece :
         {"Button_left", "Button_right", "Button_center", "Glip_on", "Glip_off"}) {
        for (int i = 1; i <= top; ++i) {
            if (i != k && random() % 9 == 0) s.array(piece).unload(i);
        }
    }
    auto loaded = [&](const char* piece, int i) { return s.array(piece).exists(i); };
    // What the walk over every other item meets that is not there.
    int gaps = 0;
    for (int i = 0; i <= top; ++i) {
        if (i == k) continue;
        for (const char* piece : {"Button_left", "Button_right", "Button_center", "Glip_off"}) {
            gaps += !loaded(piece, i);
        }
        if (loaded("Glip_off", i) && r.visible("Glip_off", i)) gaps += !loaded("Glip_on", i);
    }
    std::vector<bool> arrowLitWithoutMark;
    for (int i = 0; i <= top; ++i) {
        arrowLitWithoutMark.push_back(loaded("Glip_on", i) && r.visible("Glip_on", i) &&
                                      !(loaded("Glip_off", i) && r.visible("Glip_off", i)));
    }

    const int skippedBefore = skippedSteps().count;
    r.moveOver(r.at("ButMouse", k));
    EXPECT_EQ(skippedSteps().count - skippedBefore, gaps);
    for (int i = 0; i <= top; ++i) {
        SCOPED_TRACE(i);
        for (const char* piece : {"Button_left", "Button_right", "Button_center"}) {
            if (loaded(piece, i)) {
                EXPECT_EQ(r.visible(piece, i), i == k) << piece;
            }
        }
        // An arrow highlight goes out only where the item's arrow mark shows.
        if (i != k && loaded("Glip_on", i)) {
            EXPECT_EQ(r.visible("Glip_on", i), bool(arrowLitWithoutMark[size_t(i)]));
        }
    }
}

}  // namespace
}  // namespace corvane::core
