// The classic control under the mouse, driven only through the surface's mouse routing: hover
// highlighting along a path over the ribbon, the pressed faces, the clicks that raise the six
// events, the tab click, the window buttons acting on the host form, and dragging the form by
// its title bar.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ClassicMouseRibbon.h"
#include "host/HostError.h"
#include "host/InMemoryForm.h"

namespace corvane::classic {
namespace {

using test::ClassicMouseRibbon;
using Event = ClassicMouseRibbon::Event;
using Form = host::InMemoryForm;

class ClassicInteraction : public ::testing::Test {
protected:
    ClassicInteraction() { r.build(); }

    // A point of category k's body below its buttons, away from its caption and launcher.
    ClassicMouseRibbon::Point onCategoryBody(int k) {
        return r.pointIn(r.at("CatMouse", k), 10, 1300);
    }
    // A point of the title bar that nothing lies over.
    ClassicMouseRibbon::Point onTitleBar() { return r.pointIn(r.single("Barra"), 3000, 100); }

    // The highlight pictures that show, by group: "Tab_over 1" for the three hover pieces of tab
    // 1, which must agree, and so on.
    std::set<std::string> highlights() {
        std::set<std::string> out;
        struct Group {
            const char* label;
            std::vector<const char*> pieces;
        };
        const Group groups[] = {
            {"Tab_over", {"Tab_center_over", "Tab_left_over", "Tab_right_over"}},
            {"Cat_on", {"Cat_Center_on", "Cat_Left_on", "Cat_Right_on"}},
            {"Cat_Dlg_on", {"Cat_Dlg_on"}},
            {"Cat_Dlg_over", {"Cat_Dlg_over"}},
            {"Button", {"Button_center", "Button_left", "Button_right"}},
            {"Button_over", {"Button_center_over", "Button_left_over", "Button_right_over"}},
            {"Glip_on", {"Glip_on"}},
            {"RibbonTop_over", {"RibbonTop_over"}},
        };
        for (const Group& g : groups) {
            host::ElementArray& first = r.surface().array(g.pieces[0]);
            for (int k = 0; k <= first.ubound(); ++k) {
                const bool on = first[k].visible();
                for (const char* piece : g.pieces) {
                    EXPECT_EQ(r.visible(piece, k), on) << piece << " " << k;
                }
                if (on) out.insert(std::string(g.label) + " " + std::to_string(k));
            }
        }
        for (const char* name : {"RibbonTopCustom_over", "Minon", "Maxon", "Endon",
                                 "ButtonRibbonover", "ButtonRibbonon"}) {
            if (r.visible(name)) out.insert(name);
        }
        return out;
    }

    ClassicMouseRibbon r;
};

// ---- Hover ----------------------------------------------------------------------------------

// One path of the pointer over the ribbon, each move followed by what it leaves lit. Members:
// tabs 0 (active) to 2; categories 0 (File, with a launcher) and 1 (Edit); buttons 1 (New, with
// a drop-down mark) and 2 (Open) in File, 3 (Copy) in Edit; top buttons 0 and 1.
TEST_F(ClassicInteraction, HoverFollowsThePointer) {
    using Set = std::set<std::string>;
    const struct {
        const char* move;
        std::function<void()> action;
        Set lit;
    } path[] = {
        {"inactive tab", [&] { r.moveOver(r.at("TabMouse", 1)); }, {"Tab_over 1"}},
        {"the active tab shows no hover and puts out the others",
         [&] { r.moveOver(r.at("TabMouse", 0)); },
         {}},
        {"category body", [&] { r.moveTo(onCategoryBody(0)); }, {"Cat_on 0", "Cat_Dlg_on 0"}},
        {"launcher",
         [&] { r.moveOver(r.at("Cat_Dlg_on", 0)); },
         {"Cat_on 0", "Cat_Dlg_on 0", "Cat_Dlg_over 0"}},
        {"button with a drop-down mark: the category stays lit, the launcher hover goes",
         [&] { r.moveOver(r.at("ButMouse", 1)); },
         {"Cat_on 0", "Cat_Dlg_on 0", "Button 1", "Glip_on 1"}},
        {"next button in the category",
         [&] { r.moveOver(r.at("ButMouse", 2)); },
         {"Cat_on 0", "Cat_Dlg_on 0", "Button 2"}},
        {"back to the first",
         [&] { r.moveOver(r.at("ButMouse", 1)); },
         {"Cat_on 0", "Cat_Dlg_on 0", "Button 1", "Glip_on 1"}},
        {"the background leaves the arrow lit",
         [&] {
             r.moveTo({6000, 1000});
         },
         {"Glip_on 1"}},
        {"another category", [&] { r.moveTo(onCategoryBody(1)); }, {"Glip_on 1", "Cat_on 1"}},
        {"a button elsewhere puts the arrow out",
         [&] { r.moveOver(r.at("ButMouse", 3)); },
         {"Cat_on 1", "Button 3"}},
        {"top button", [&] { r.moveOver(r.at("TBMouse", 1)); }, {"RibbonTop_over 1"}},
        {"custom-menu button",
         [&] { r.moveOver(r.single("RibbonTopCustom")); },
         {"RibbonTopCustom_over"}},
        {"window button", [&] { r.moveOver(r.single("Maxoff")); }, {"Maxon"}},
        {"the next window button", [&] { r.moveOver(r.single("Endoff")); }, {"Endon"}},
        {"application button", [&] { r.moveOver(r.single("ButtonRibbon")); }, {"ButtonRibbonover"}},
        {"the bar's end cap resets", [&] { r.moveOver(r.single("RibbonTopRight")); }, {}},
        {"a tab again", [&] { r.moveOver(r.at("TabMouse", 2)); }, {"Tab_over 2"}},
        {"the title bar resets", [&] { r.moveTo(onTitleBar()); }, {}},
    };
    for (const auto& step : path) {
        SCOPED_TRACE(step.move);
        step.action();
        EXPECT_EQ(highlights(), step.lit);
    }
}

// ---- Presses and clicks ---------------------------------------------------------------------

// Any mouse button shows the pressed face in front of the hover face until it is let go.
TEST_F(ClassicInteraction, APressShowsThePressedFaceUntilItsRelease) {
    for (int16_t button : {int16_t(1), int16_t(2)}) {
        SCOPED_TRACE(button);
        r.container.clearLog();
        host::Element& hit = r.at("ButMouse", 1);
        const ClassicMouseRibbon::Point p = r.centreOf(hit);
        r.moveTo(p);
        r.press(p, button);
        EXPECT_EQ(highlights(), (std::set<std::string>{"Button 1", "Button_over 1", "Glip_on 1"}));
        EXPECT_LT(r.surface().zOrder(r.at("Button_center_over", 1)),
                  r.surface().zOrder(r.at("Button_center", 1)));
        EXPECT_TRUE(r.events().empty());
        r.release(p, button);
        EXPECT_EQ(highlights(), (std::set<std::string>{"Button 1", "Glip_on 1"}));
        EXPECT_EQ(r.events(), (std::vector<Event>{{"ButtonClick", {"file_new", "New\r\nFile"}}}));
    }
}

TEST_F(ClassicInteraction, TheApplicationButtonShowsItsPressedPictureWhileHeld) {
    const ClassicMouseRibbon::Point p = r.centreOf(r.single("ButtonRibbon"));
    r.moveTo(p);
    r.press(p);
    EXPECT_EQ(highlights(), std::set<std::string>{"ButtonRibbonon"});
    // Moving with the button held gives the hover picture back.
    r.moveTo({p.x + 15, p.y}, 1);
    EXPECT_EQ(highlights(), std::set<std::string>{"ButtonRibbonover"});
    r.release(p);
    EXPECT_EQ(highlights(), std::set<std::string>{"ButtonRibbonover"});
    EXPECT_EQ(r.events(), (std::vector<Event>{{"MainMenuClick", {}}}));
}

// Each hit area raises its own event with what the host gave; a category body, the background
// and the bar's end cap raise nothing.
TEST_F(ClassicInteraction, ClicksRaiseTheirEvents) {
    const struct {
        const char* where;
        std::function<void()> click;
        std::vector<Event> events;
    } cases[] = {
        {"button", [&] { r.click(r.at("ButMouse", 3)); }, {{"ButtonClick", {"edit_copy", "Copy"}}}},
        {"two-line button caption as stored",
         [&] { r.click(r.at("ButMouse", 1)); },
         {{"ButtonClick", {"file_new", "New\r\nFile"}}}},
        {"top button, caption as given",
         [&] { r.click(r.at("TBMouse", 1)); },
         {{"MenuClick", {"qa_undo", "Undo\r\nTyping"}}}},
        {"application button", [&] { r.click(r.single("ButtonRibbon")); }, {{"MainMenuClick", {}}}},
        {"custom-menu button",
         [&] {
             r.moveOver(r.single("RibbonTopCustom"));
             r.click(r.single("RibbonTopCustom_over"));
         },
         {{"CustomClick", {}}}},
        {"launcher",
         [&] {
             r.moveTo(onCategoryBody(0));
             r.moveOver(r.at("Cat_Dlg_on", 0));
             r.click(r.at("Cat_Dlg_over", 0));
         },
         {{"CatClick", {"grpFile", "File"}}}},
        {"category body", [&] { r.click(onCategoryBody(1)); }, {}},
        {"background",
         [&] {
             r.click(ClassicMouseRibbon::Point{6000, 1000});
         },
         {}},
        {"end cap", [&] { r.click(r.single("RibbonTopRight")); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        r.container.clearLog();
        c.click();
        EXPECT_EQ(r.events(), c.events);
    }
}

// A click on a category body lights that category's frame and puts out every other frame; the
// launcher faces are the hover's, and go with the next move.
TEST_F(ClassicInteraction, ACategoryClickLightsThatCategorysFrameOnly) {
    r.moveTo(onCategoryBody(0));
    r.click(onCategoryBody(1));
    EXPECT_EQ(highlights(), (std::set<std::string>{"Cat_on 1", "Cat_Dlg_on 0"}));
    EXPECT_TRUE(r.events().empty());
    r.moveTo(onCategoryBody(1));
    EXPECT_EQ(highlights(), (std::set<std::string>{"Cat_on 1"}));
}

// In the Black theme the active and inactive tab captions differ (black and white).
TEST_F(ClassicInteraction, ATabClickDrawsItActiveAndShowsItsCategoriesBeforeTheEvent) {
    r.control.Theme(host::Variant(int16_t(0)));
    r.control.Refresh();
    std::vector<std::string> bodyAtEvent;
    r.container.setEventHandler([&](std::string_view, const host::Args&) {
        bodyAtEvent = {r.at("Cat_Caption", 0).tag(), r.at("ButMouse", 1).tag()};
    });
    r.container.clearLog();

    r.click(r.at("TabMouse", 2));
    EXPECT_EQ(r.events(), (std::vector<Event>{{"TabClick", {"view", "View"}}}));
    EXPECT_EQ(bodyAtEvent, (std::vector<std::string>{"grpView", "view_zoom"}));
    EXPECT_EQ(r.control.state().classicActiveTabId, "view");
    for (int k = 0; k <= 2; ++k) {
        SCOPED_TRACE(k);
        const bool active = k == 2;
        for (const char* piece : {"Tab_left", "Tab_center", "Tab_right"}) {
            EXPECT_EQ(r.visible(piece, k), active) << piece;
        }
        EXPECT_EQ(r.at("Tab_caption", k).foreColor(), active ? 0x000000 : 0xFFFFFF);
    }

    // Clicking the active tab does it all again.
    r.click(r.at("TabMouse", 2));
    EXPECT_EQ(r.events().size(), 2u);

    // The strip's next layout marks its first tab again; the body stays the active tab's.
    r.control.Refresh();
    EXPECT_TRUE(r.visible("Tab_center", 0));
    EXPECT_FALSE(r.visible("Tab_center", 2));
    EXPECT_EQ(r.at("Cat_Caption", 0).tag(), "grpView");
}

// Hovering the first tab while another is active lights its hover pieces; the strip's next
// layout draws the first tab active again and leaves no hover piece over its frame.
TEST_F(ClassicInteraction, TheTabLayoutHidesTheHoverPiecesOfTheFirstTab) {
    r.click(r.at("TabMouse", 2));
    r.moveOver(r.at("TabMouse", 0));
    ASSERT_EQ(highlights(), (std::set<std::string>{"Tab_over 0"}));

    r.control.Refresh();
    EXPECT_TRUE(r.visible("Tab_center", 0));
    for (const char* piece : {"Tab_left_over", "Tab_center_over", "Tab_right_over"}) {
        EXPECT_FALSE(r.visible(piece, 0)) << piece;
    }
    EXPECT_EQ(highlights(), (std::set<std::string>{}));
}

// ---- The window buttons and the title bar ---------------------------------------------------

// The highlight that the move put over each normal picture takes the click; the control acts on
// its form itself and raises nothing.
TEST_F(ClassicInteraction, TheWindowButtonsActOnTheHostForm) {
    auto clickWindowButton = [&](const char* normal, const char* highlight) {
        r.moveOver(r.single(normal));
        ASSERT_TRUE(r.visible(highlight));
        r.click(r.single(highlight));
        EXPECT_FALSE(r.visible(highlight));
    };
    clickWindowButton("Maxoff", "Maxon");
    EXPECT_EQ(r.form->windowState(), Form::Maximized);
    // The chrome follows the maximised form's width at once.
    EXPECT_EQ(r.single("Endoff").left(), r.form->scaleWidth() - 600);
    EXPECT_NE(r.form->scaleWidth(), 12000);

    clickWindowButton("Maxoff", "Maxon");
    EXPECT_EQ(r.form->windowState(), Form::Normal);
    EXPECT_EQ(r.single("Endoff").left(), 11400);

    clickWindowButton("Minoff", "Minon");
    EXPECT_EQ(r.form->windowState(), Form::Minimized);
    r.form->setWindowState(Form::Normal);

    clickWindowButton("Endoff", "Endon");
    EXPECT_TRUE(r.form->unloaded());
    EXPECT_TRUE(r.events().empty());
}

TEST_F(ClassicInteraction, ADoubleClickOnTheTitleBarMaximisesAndRestores) {
    r.doubleClick(onTitleBar());
    EXPECT_EQ(r.form->windowState(), Form::Maximized);
    EXPECT_EQ(r.single("Endoff").left(), r.form->scaleWidth() - 600);
    r.doubleClick(onTitleBar());
    EXPECT_EQ(r.form->windowState(), Form::Normal);
    EXPECT_EQ(r.single("Endoff").left(), 11400);
}

// Nothing is trapped in the window buttons: without a form the error reaches whoever fed the
// mouse in, and the highlight stays, since the form did not do what was asked.
TEST_F(ClassicInteraction, WithoutAFormAWindowButtonFailsToItsCaller) {
    r.container.setHostForm(nullptr);
    r.moveOver(r.single("Minoff"));
    try {
        r.click(r.single("Minon"));
        ADD_FAILURE() << "the click went through";
    } catch (const host::HostError& e) {
        EXPECT_EQ(e.number(), host::err::ObjectNotSet);
    }
    EXPECT_TRUE(r.visible("Minon"));
}

// The form moves by what the pointer travelled from the press, while the title bar reports the
// moves, and each move clears the highlights.
TEST_F(ClassicInteraction, DraggingTheTitleBarMovesTheForm) {
    const ClassicMouseRibbon::Point start = onTitleBar();
    r.moveOver(r.single("Maxoff"));
    r.press(start);
    r.moveTo({start.x + 100, start.y + 50}, 1);
    EXPECT_EQ(r.form->left(), 100);
    EXPECT_EQ(r.form->top(), 50);
    EXPECT_TRUE(highlights().empty());

    // Held outside the title bar, the moves still come to it.
    r.moveTo({start.x - 200, start.y + 3000}, 1);
    EXPECT_EQ(r.form->left(), 100 - 200);
    EXPECT_EQ(r.form->top(), 50 + 3000);

    // After the release the title bar only clears.
    r.release({start.x - 200, start.y + 3000});
    const int moves = r.form->moveCount();
    r.moveTo({start.x + 500, start.y});
    EXPECT_EQ(r.form->moveCount(), moves);
}

// The title bar's move is trapped step by step: a form that cannot move, or none, stays where it
// is, and the highlights are cleared all the same.
TEST_F(ClassicInteraction, ADragThatCannotMoveTheFormStillClears) {
    const ClassicMouseRibbon::Point start = onTitleBar();
    const struct {
        const char* name;
        std::function<void()> prepare;
    } cases[] = {
        {"a maximised form", [&] { r.form->setWindowState(Form::Maximized); }},
        {"no form", [&] { r.container.setHostForm(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        r.moveOver(r.single("Endoff"));
        r.press(start);
        EXPECT_NO_THROW(r.moveTo({start.x + 100, start.y + 50}, 1));
        r.release({start.x + 100, start.y + 50});
        EXPECT_EQ(r.form->moveCount(), 0);
        EXPECT_TRUE(highlights().empty());
    }
}

}  // namespace
}  // namespace corvane::classic
