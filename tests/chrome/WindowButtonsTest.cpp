// The window buttons and the title bar driven by mouse input on the surface: MinForm, MaxForm
// and CloseForm with the unload after the host's handler, the double click on the title bar,
// and dragging the host form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/InMemoryForm.h"
#include "tests/chrome/MouseRibbon.h"

namespace corvane::core {
namespace {

using test::MouseRibbon;
using Event = MouseRibbon::Event;

class WindowButtons : public ::testing::Test {
protected:
    // The highlight shows when the pointer comes onto the normal picture, and takes the click.
    void clickWindowButton(const char* normal, const char* highlight) {
        r.moveOver(r.single(normal));
        ASSERT_TRUE(r.visible(highlight));
        r.click(r.single(highlight));
    }
    // A point of the title bar that nothing lies over.
    MouseRibbon::Point onTitleBar(float dx = 3000, float dy = 100) {
        return r.pointIn(r.single("Barra"), dx, dy);
    }

    MouseRibbon r;
};

struct Request {
    const char* normal;
    const char* highlight;
    const char* event;
};

class WindowRequests : public WindowButtons, public ::testing::WithParamInterface<Request> {};

// The highlight goes before the event, so the host sees the normal button; the form's window
// state is the host's to change.
TEST_P(WindowRequests, TheButtonRaisesItsRequestAndLeavesTheFormToTheHost) {
    const Request& q = GetParam();
    bool highlightDuringEvent = true;
    r.container.setEventHandler([&](std::string_view, const host::Args&) {
        highlightDuringEvent = r.visible(q.highlight);
    });
    clickWindowButton(q.normal, q.highlight);
    EXPECT_EQ(r.events(), (std::vector<Event>{{q.event, {}}}));
    EXPECT_FALSE(highlightDuringEvent);
    EXPECT_FALSE(r.visible(q.highlight));
    EXPECT_EQ(r.form->windowState(), host::InMemoryForm::Normal);
    EXPECT_FALSE(r.form->unloaded());
}

INSTANTIATE_TEST_SUITE_P(MinimiseAndMaximise, WindowRequests,
                         ::testing::Values(Request{"Minoff", "Minon", "MinForm"},
                                           Request{"Maxoff", "Maxon", "MaxForm"}),
                         [](const ::testing::TestParamInfo<Request>& info) {
                             return std::string(info.param.event);
                         });

// The host's handler runs while the form is still there, so it can save its state; the
// control unloads the form after it.
TEST_F(WindowButtons, CloseFormIsRaisedBeforeTheFormIsUnloaded) {
    std::vector<bool> unloadedDuringEvent;
    r.container.setEventHandler([&](std::string_view name, const host::Args&) {
        if (name == "CloseForm") unloadedDuringEvent.push_back(r.form->unloaded());
    });
    clickWindowButton("Endoff", "Endon");
    EXPECT_EQ(unloadedDuringEvent, std::vector<bool>{false});
    EXPECT_TRUE(r.form->unloaded());
    EXPECT_FALSE(r.visible("Endon"));
}

// Without a parent form the request still goes out and nothing moves or closes.
TEST_F(WindowButtons, WithoutAParentFormTheRequestsStillGoOut) {
    r.control.ParentForm(host::Variant::nothing());
    clickWindowButton("Endoff", "Endon");
    const auto from = onTitleBar();
    r.press(from);
    r.moveTo({from.x + 600, from.y + 300}, 1);
    r.release({from.x + 600, from.y + 300});
    EXPECT_EQ(r.events(), (std::vector<Event>{{"CloseForm", {}}}));
    EXPECT_FALSE(r.form->unloaded());
    EXPECT_EQ(r.form->moveCount(), 0);
}

TEST_F(WindowButtons, ADoubleClickOnTheTitleBarRaisesMaxFormOnceAndLeavesTheForm) {
    const auto p = onTitleBar();
    r.press(p);
    r.release(p);
    r.press(p, 1, 200);
    r.release(p);
    EXPECT_EQ(r.events(), (std::vector<Event>{{"MaxForm", {}}}));
    EXPECT_EQ(r.form->left(), 0);
    EXPECT_EQ(r.form->top(), 0);
    EXPECT_FALSE(r.control.state().dragging);
}

// The form follows the pointer by the distance it moved since the press, whichever button is
// held, and stops following at the release.
TEST_F(WindowButtons, DraggingTheTitleBarMovesTheFormByThePointersTravel) {
    for (int16_t button : {1, 2}) {
        SCOPED_TRACE(button);
        r.form->move(1000, 2000);
        const auto from = onTitleBar(2000, 100);
        r.press(from, button);
        r.moveTo({from.x + 600, from.y + 300}, button);
        EXPECT_EQ(r.form->left(), 1600);
        EXPECT_EQ(r.form->top(), 2300);
        r.release({from.x + 600, from.y + 300}, button);
        r.moveTo(onTitleBar(4000, 50));
        EXPECT_EQ(r.form->left(), 1600);
        EXPECT_EQ(r.form->top(), 2300);
    }
}

// The start is kept as whole twips, halves rounded to the even neighbour.
TEST_F(WindowButtons, TheDragStartIsRoundedHalfToEven) {
    struct Case {
        float x, y;
        int16_t startX, startY;
    };
    for (const Case& c : {Case{2000.5f, 99.5f, 2000, 100}, Case{2001.5f, 100.4f, 2002, 100},
                          Case{1999.6f, 98.5f, 2000, 98}}) {
        SCOPED_TRACE(c.x);
        const auto p = onTitleBar(c.x, c.y);
        r.press(p);
        EXPECT_EQ(r.control.state().dragStartX, c.startX);
        EXPECT_EQ(r.control.state().dragStartY, c.startY);
        r.release(p);
    }
}

// A press where the title bar is wider than 16 bits can count keeps the old start, so a drag
// from there would jump the form by the distance between the presses: it starts no drag.
TEST(WideTitleBar, APressBeyondSixteenBitsStartsNoDrag) {
    auto form = std::make_shared<host::InMemoryForm>(40000, 9000);
    host::InMemoryContainer container(form);
    DEREdededUriderav control(&container);
    control.Initialize();
    control.Show();
    control.ParentForm(host::Variant(form));
    host::Surface& s = control.surface();
    const host::Element& barra = s.single("Barra");
    ASSERT_GT(barra.width(), 34000);

    const float y = barra.top() + 100;
    ASSERT_EQ(s.hitTest(barra.left() + 33000, y), &barra);
    s.mouseDown(barra.left() + 1000, y, 1, 0, 1000);
    s.mouseUp(barra.left() + 1000, y, 1);
    s.mouseDown(barra.left() + 33000, y, 1, 0, 3000);
    EXPECT_EQ(control.state().dragStartX, 1000);
    EXPECT_FALSE(control.state().dragging);
    s.mouseMove(barra.left() + 33600, y + 300, 1);
    s.mouseUp(barra.left() + 33600, y + 300, 1);
    EXPECT_EQ(form->left(), 0);
    EXPECT_EQ(form->top(), 0);
}

}  // namespace
}  // namespace corvane::core
