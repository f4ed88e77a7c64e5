// The drawing surface: creation order, hit testing, mouse routing with capture, click and double
// click, handler re-entrancy, field input, and the element rules that views and controls rely on
// (kind checks, image and label sizing, progress ranges, change notices).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "host/Dates.h"
#include "host/HostError.h"
#include "host/Surface.h"

namespace corvane::host {
namespace {

// Drives a Surface without a window: tests pass in mouse and field input as plain calls and
// compare the ordered log of what handlers received. The SurfaceTest fixture builds one fixed
// scene with a logging handler for each name, and logged positions are relative to the element
// that got the event. Press times are arguments, so double clicks need no waiting. Observers count
// change notices, and a test removes those that would die before their surface. errorOf turns a
// HostError into its number and gives 0 when nothing was thrown, so tables can list refusals and
// successes alike.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const HostError& e) {
        return e.number();
    }
    return 0;
}

const char* kindText(MouseEventKind k) {
    switch (k) {
        case MouseEventKind::Move:
            return "Move";
        case MouseEventKind::Down:
            return "Down";
        case MouseEventKind::Up:
            return "Up";
        case MouseEventKind::Click:
            return "Click";
        case MouseEventKind::DblClick:
            return "DblClick";
    }
    // Reached only by a value outside the listed kinds. With no default label in the switch,
    // compilers can warn when a kind is added.
    return "?";
}

// "name(index) Kind x,y button" for every mouse event a handler gets.
std::string describe(const std::string& name, int16_t index, const MouseEvent& e) {
    char buf[160];
    // %g prints whole floats without decimals, so 50.0f becomes "50", as the expected logs have
    // it.
    std::snprintf(buf, sizeof buf, "%s(%d) %s %g,%g %d", name.c_str(), index, kindText(e.kind),
                  double(e.x), double(e.y), e.button);
    return buf;
}

// Keeps element changes apart from surface-wide ones, so a test can show that a setter sent the
// right kind of notice and not just some notice.
struct Counter : SurfaceObserver {
    int changed = 0, loaded = 0, unloaded = 0, order = 0, surface = 0;
    void elementChanged(const Element&) override { ++changed; }
    void elementLoaded(const Element&) override { ++loaded; }
    void elementUnloaded(const Element&) override { ++unloaded; }
    void orderChanged() override { ++order; }
    void surfaceChanged() override { ++surface; }
};

ElementProps rect(float left, float top, float width, float height, bool visible = true) {
    ElementProps p;
    p.left = left;
    p.top = top;
    p.width = width;
    p.height = height;
    p.visible = visible;
    return p;
}

// Front to back: a hidden label over everything, the hit-area label array, a picture under it,
// a visible list covering the surface, a text box created behind them all, and the background.
class SurfaceTest : public ::testing::Test {
protected:
    // The order of these calls is the stacking order, the first in front. The hit label spans 100
    // to 300 across and 100 to 200 down, so a press at 150,150 is logged as 50,50. The field
    // overlaps it from 250 to 300 across and 120 to 170 down, which the hit tests use.
    SurfaceTest() {
        surface.addSingle("cover", ElementKind::Label, rect(0, 0, 1000, 1000, false));
        hits = &surface.addArray("hit", ElementKind::Label, rect(100, 100, 200, 100));
        surface.addSingle("face", ElementKind::Image, rect(50, 50, 400, 300));
        surface.addSingle("store", ElementKind::List, rect(0, 0, 7000, 4000));
        surface.addSingle("field", ElementKind::TextBox, rect(250, 120, 200, 50));
        surface.addSingle("back", ElementKind::Image, rect(0, 0, 7000, 4000));
        for (const char* name : {"cover", "hit", "face", "store", "field", "back"}) record(name);
    }

    void record(const std::string& name) {
        // The name is captured by value because the parameter is gone when the handler runs.
        // Registration is by name, so array members loaded later log here too, until a test calls
        // onMouse for the same name and replaces this handler.
        surface.onMouse(name, [this, name](int16_t index, const MouseEvent& e) {
            log.push_back(describe(name, index, e));
        });
    }

    std::string hitName(float x, float y) {
        // No element at the point gives a null pointer, shown as "none". Single elements report
        // index -1, array members their own number.
        Element* e = surface.hitTest(x, y);
        if (!e) return "none";
        return e->name() + "(" + std::to_string(e->index()) + ")";
    }

    Surface surface{"test", 7000, 4000};
    // Set in the constructor and not owned here; the array belongs to the surface.
    ElementArray* hits;
    std::vector<std::string> log;
};

TEST_F(SurfaceTest, ElementsAreCreatedFrontmostFirst) {
    std::vector<std::string> names;
    for (const Element* e : surface.order()) names.push_back(e->name());
    EXPECT_EQ(names, (std::vector<std::string>{"cover", "hit", "face", "store", "field", "back"}));
    // Positions count from 0 at the front, so the last of six elements is at 5.
    EXPECT_EQ(surface.zOrder(surface.single("back")), 5);

    Counter counter;
    surface.addObserver(&counter);
    // Moves "face" from 2 to 0. "cover" and "hit", which were in front of it, each go back one
    // place, while "store" stays at 3.
    surface.bringToFront(surface.single("face"));
    surface.single("face").bringToFront();  // already in front: no notice
    EXPECT_EQ(surface.zOrder(surface.single("face")), 0);
    EXPECT_EQ(surface.zOrder(surface.single("cover")), 1);
    EXPECT_EQ(surface.zOrder(surface.single("store")), 3);  // those behind keep their places
    EXPECT_EQ(counter.order, 1);
    // The counter ends with this test body but the surface lives on in the fixture, so it must be
    // taken off the list here.
    surface.removeObserver(&counter);
}

TEST_F(SurfaceTest, DuplicateAndUnknownNamesAreProgrammingFaults) {
    // Singles and arrays share one set of names, and asking for an array as a single fails like an
    // unknown name. These throw std::logic_error, not the HostError that errorOf would turn into a
    // number.
    EXPECT_THROW(surface.addSingle("hit", ElementKind::Label, {}), std::logic_error);
    EXPECT_THROW(surface.addArray("face", ElementKind::Image, {}), std::logic_error);
    EXPECT_THROW(surface.single("hit"), std::logic_error);
    EXPECT_THROW(surface.array("nothing"), std::logic_error);
}

// Left and top edges belong to an element, right and bottom edges do not: the label from 100 to
// 300 takes 299.5 but not 300. At 300,180 the point is also below the field, which ends at 170, so
// the picture gets it. The text box wins over the label and picture in front of it, and a list is
// passed over even when visible.
TEST_F(SurfaceTest, HitTestTakesTheFrontmostVisibleElementWithFieldsFirst) {
    const struct {
        const char* name;
        float x, y;
        const char* expected;
    } cases[] = {
        {"top-left corner is inside", 100, 100, "hit(0)"},
        {"just inside the far corner", 299.5f, 199.5f, "hit(0)"},
        {"right edge is outside", 300, 180, "face(-1)"},
        {"bottom edge is outside", 150, 200, "face(-1)"},
        {"field over a label in front of it", 260, 130, "field(-1)"},
        {"field's far edge", 450, 130, "back(-1)"},
        {"hidden label and visible list are skipped", 10, 10, "back(-1)"},
        {"outside every element", 7000, 10, "none"},
        {"left of the surface", -1, 10, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hitName(c.x, c.y), c.expected);
    }
    // With the field hidden, the same point falls through to the label that the field had been
    // winning over.
    surface.single("field").setVisible(false);
    EXPECT_EQ(hitName(260, 130), "hit(0)");
}

// Captured events stay relative to the pressed label at 100,100: the point 400,250 is reported as
// 300,150, and 20,20 as -80,-80. After the release the same 400,250 belongs to the picture at
// 50,50 and reads 350,200.
TEST_F(SurfaceTest, PressCapturesMovesAndReleaseAndClickNeedsReleaseOverTheElement) {
    surface.mouseMove(150, 150);
    surface.mouseDown(150, 150, 1);
    surface.mouseMove(400, 250, 1);  // over the picture, still captured
    surface.mouseMove(20, 20, 1);    // left of the pressed label: negative relative position
    surface.mouseUp(400, 250, 1);    // released elsewhere: no click
    surface.mouseMove(400, 250);     // capture is over
    surface.mouseDown(400, 250, 2, 0, 10000);
    // The release is 10 away from the press but still over the picture, so a click follows,
    // carrying the place of the release.
    surface.mouseUp(410, 260, 2);
    EXPECT_EQ(log,
              (std::vector<std::string>{
                  "hit(0) Move 50,50 0", "hit(0) Down 50,50 1", "hit(0) Move 300,150 1",
                  "hit(0) Move -80,-80 1", "hit(0) Up 300,150 1", "face(-1) Move 350,200 0",
                  "face(-1) Down 350,200 2", "face(-1) Up 360,210 2", "face(-1) Click 360,210 2"}));
}

TEST_F(SurfaceTest, CaptureLastsUntilEveryButtonIsReleased) {
    surface.mouseDown(150, 150, 1);
    surface.mouseDown(400, 250, 2, 0, 5000);  // second button: still the pressed label
    // The first button is released away from the label, so it gives no click, and the capture goes
    // on because button 2 is still down.
    surface.mouseUp(400, 250, 1);
    surface.mouseMove(400, 250, 2);
    // The last release is over the label again and gives a click for button 2, though that button
    // went down while the pointer was over the picture.
    surface.mouseUp(150, 150, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"hit(0) Down 50,50 1", "hit(0) Down 300,150 2",
                                             "hit(0) Up 300,150 1", "hit(0) Move 300,150 2",
                                             "hit(0) Up 50,50 2", "hit(0) Click 50,50 2"}));
}

TEST_F(SurfaceTest, ReleaseWithoutPressGoesToTheElementUnderThePoint) {
    // Nothing was pressed, so the label under the point gets the release, but a click needs a
    // press first.
    surface.mouseUp(150, 150, 1);
    surface.mouseDown(5000, 3000, 1);  // the background takes it
    // The background was pressed and gets the release. The point lies within its rectangle too,
    // yet no click follows, because the frontmost element there is the label.
    surface.mouseUp(150, 150, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"hit(0) Up 50,50 1", "back(-1) Down 5000,3000 1",
                                             "back(-1) Up 150,150 1"}));
}

// The first press is at 1000 and the limit untouched by this test is 500, so 1500 still makes a
// double click and 1501 does not. A press at 900 gives a negative distance, which must not pass
// for a short one.
TEST_F(SurfaceTest, SecondPressWithinTheTimeOnTheSameElementAndButtonIsADoubleClick) {
    const struct {
        const char* name;
        float x, y;
        int64_t time;
        int16_t button;
        MouseEventKind expected;
    } cases[] = {
        {"within the time", 150, 150, 1400, 1, MouseEventKind::DblClick},
        {"at the limit", 160, 160, 1500, 1, MouseEventKind::DblClick},
        {"too late", 150, 150, 1501, 1, MouseEventKind::Down},
        {"other button", 150, 150, 1100, 2, MouseEventKind::Down},
        {"other element", 400, 250, 1100, 1, MouseEventKind::Down},
        {"clock went back", 150, 150, 900, 1, MouseEventKind::Down},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new surface for each case keeps the press of one case from pairing with the next. "b"
        // fills the surface behind "a", so a press outside "a" still lands on an element.
        Surface s("dbl", 1000, 1000);
        s.addSingle("a", ElementKind::Label, rect(100, 100, 200, 100));
        s.addSingle("b", ElementKind::Label, rect(0, 0, 1000, 1000));
        std::vector<MouseEventKind> kinds;
        for (const char* n : {"a", "b"}) {
            s.onMouse(n, [&](int16_t, const MouseEvent& e) { kinds.push_back(e.kind); });
        }
        s.mouseDown(150, 150, 1, 0, 1000);
        s.mouseUp(150, 150, 1);
        // Drops the events of the first press and release, so the front of the list is what the
        // second press produced.
        kinds.clear();
        s.mouseDown(c.x, c.y, c.button, 0, c.time);
        // Stops the test here, since front() on an empty vector is undefined.
        ASSERT_FALSE(kinds.empty());
        EXPECT_EQ(kinds.front(), c.expected);
    }
}

TEST_F(SurfaceTest, DoubleClickSequenceAndTheThirdPress) {
    // With a limit of 200 the presses at 0, 150, 300 and 550 become Down, DblClick, Down, Down.
    // DblClick takes the place of Down, and a double click uses up both its presses, so the third
    // starts afresh.
    surface.setDoubleClickMs(200);
    std::vector<std::string> kinds;
    surface.onMouse("hit",
                    [&](int16_t, const MouseEvent& e) { kinds.push_back(kindText(e.kind)); });
    surface.mouseDown(150, 150, 1, 0, 0);
    surface.mouseUp(150, 150, 1);
    surface.mouseDown(150, 150, 1, 0, 150);
    surface.mouseUp(150, 150, 1);
    surface.mouseDown(150, 150, 1, 0, 300);  // within 200 of the second, but that was a double
    surface.mouseUp(150, 150, 1);
    surface.mouseDown(150, 150, 1, 0, 550);  // 250 after the third: too late
    // As the form package does it: the release of the second press is no click of its own.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Down", "Up", "Click", "DblClick", "Up", "Down",
                                               "Up", "Click", "Down"}));
}

TEST_F(SurfaceTest, HandlersGetTheMemberIndex) {
    // Index 2 is loaded while 1 does not exist, so indexes may have gaps. The new member takes its
    // top and size from the array's design, so after the move to 1000 a press at 1050,150 is at
    // 50,50 within it.
    Element& two = hits->load(2);
    two.setLeft(1000);
    two.setVisible(true);
    surface.mouseDown(1050, 150, 1);
    surface.mouseUp(1050, 150, 1);
    surface.mouseMove(5000, 3000);
    EXPECT_EQ(log, (std::vector<std::string>{"hit(2) Down 50,50 1", "hit(2) Up 50,50 1",
                                             "hit(2) Click 50,50 1", "back(-1) Move 5000,3000 0"}));
}

// Handlers that unload, reload, re-register or feed input back while they run. ASan watches
// every one of these for a use of an unloaded element or a destroyed handler.
TEST_F(SurfaceTest, HandlersMayChangeTheSceneWhileTheyRun) {
    // Member 1 is moved clear of member 0 and of the picture, so once it is unloaded only the
    // background is left under the same points.
    Element& one = hits->load(1);
    one.setLeft(1000);
    one.setVisible(true);

    // Unloading the pressed member drops the capture: the release goes by position.
    surface.onMouse("hit", [&](int16_t index, const MouseEvent& e) {
        log.push_back(describe("hit", index, e));
        // The member disappears inside its own press event, so the surface must not use that
        // element after the handler returns.
        if (e.kind == MouseEventKind::Down && index == 1) hits->unload(1);
    });
    surface.mouseDown(1050, 150, 1);
    surface.mouseMove(1060, 160, 1);
    // The background gets the release by position, without a click, because it was never pressed.
    surface.mouseUp(1050, 150, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"hit(1) Down 50,50 1", "back(-1) Move 1060,160 1",
                                             "back(-1) Up 1050,150 1"}));

    // Unloading from the release handler: no click follows.
    log.clear();
    // The same index can be loaded again after an unload, and the new member has to be moved and
    // shown anew.
    hits->load(1).setLeft(1000);
    (*hits)[1].setVisible(true);
    surface.onMouse("hit", [&](int16_t index, const MouseEvent& e) {
        log.push_back(describe("hit", index, e));
        // Removes the members loaded while running and keeps member 0 from the design, which the
        // last part of this test still presses.
        if (e.kind == MouseEventKind::Up) hits->unloadRunTimeMembers();
    });
    surface.mouseDown(1050, 150, 1);
    surface.mouseUp(1050, 150, 1);
    // Press and release were both over the member, but it was gone by the time the click was due,
    // so the click must be dropped.
    EXPECT_EQ(log, (std::vector<std::string>{"hit(1) Down 50,50 1", "hit(1) Up 50,50 1"}));

    // A click handler that rebuilds the array, replaces itself and clicks again inside.
    log.clear();
    int depth = 0;
    std::function<void(int16_t, const MouseEvent&)> rebuild;
    // The tag is captured by value, so it lives inside the handler object. Should the surface
    // destroy a running handler when it is replaced, the last log line here would read a dead
    // string.
    rebuild = [&, tag = std::string("first handler")](int16_t index, const MouseEvent& e) {
        log.push_back(describe(tag, index, e));
        // The counter goes up for clicks only, and it stops endless nesting in case the nested
        // click came back to this handler instead of the new one.
        if (e.kind != MouseEventKind::Click || depth++ > 0) return;
        hits->unloadRunTimeMembers();
        hits->load(3);
        // Replaces the handler that is running. The nested input below must already reach the new
        // one, while this call carries on to its end.
        surface.onMouse("hit", [&](int16_t i, const MouseEvent& ev) {
            log.push_back(describe("second handler", i, ev));
        });
        // The time is 30000 after the outer press, so this is a plain press and not the second
        // half of a double click.
        surface.mouseDown(150, 150, 1, 0, 60000);
        surface.mouseUp(150, 150, 1);
        log.push_back(tag + " still intact");  // its own captures must have survived
    };
    surface.onMouse("hit", rebuild);
    surface.mouseDown(150, 150, 1, 0, 30000);
    surface.mouseUp(150, 150, 1);
    // The nested events come before "still intact", because the inner press, release and click
    // finish inside the outer click handler.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "first handler(0) Down 50,50 1", "first handler(0) Up 50,50 1",
                       "first handler(0) Click 50,50 1", "second handler(0) Down 50,50 1",
                       "second handler(0) Up 50,50 1", "second handler(0) Click 50,50 1",
                       "first handler still intact"}));
}

TEST_F(SurfaceTest, AnUnloadedMemberIsForgottenForDoubleClicks) {
    hits->load(1).setVisible(true);  // in front of member 0 at the same place
    std::vector<std::string> kinds;
    surface.onMouse("hit", [&](int16_t i, const MouseEvent& e) {
        kinds.push_back(std::to_string(i) + kindText(e.kind));
    });
    surface.mouseDown(150, 150, 1, 0, 0);
    surface.mouseUp(150, 150, 1);
    hits->unload(1);
    hits->load(1).setVisible(true);  // often at the address of the one unloaded
    // Only 100 after the first press, at the same place, button and index, yet a plain press: the
    // member is a new one. Remembering the pressed element by address alone could take the two for
    // the same.
    surface.mouseDown(150, 150, 1, 0, 100);
    EXPECT_EQ(kinds, (std::vector<std::string>{"1Down", "1Up", "1Click", "1Down"}));
}

TEST_F(SurfaceTest, FieldInputSetsTheValueThenRunsTheHandler) {
    ElementProps combo = rect(0, 0, 700, 300);
    // These entries stay with the design member. The one loaded below starts without them, so
    // "Verdana" is its entry 0 and the count further down is 1.
    combo.entries = {"Arial", "Tahoma"};
    ElementArray& combos = surface.addArray("cboBox", ElementKind::ComboBox, combo);
    combos.load(1).addItem("Verdana");
    ElementArray& dates = surface.addArray("datePick", ElementKind::DatePicker, {});
    Element& box = surface.single("field");

    std::vector<std::string> seen;
    // Registers a handler that reads the element's value while it runs, so the log shows whether
    // the value was set before the call. The references inside the readers stay good because the
    // elements live through the test.
    auto note = [&](const char* name, std::function<std::string()> value) {
        surface.onField(name, [&seen, name, value](int16_t index, FieldEventKind kind) {
            // Indexed by the number of the event kind, so the order must match the enumeration: 0
            // Change, 1 Click, 2 CloseUp.
            static const char* kinds[] = {"Change", "Click", "CloseUp"};
            seen.push_back(std::string(name) + "(" + std::to_string(index) + ") " +
                           kinds[int(kind)] + " " + value());
        });
    };
    note("field", [&] { return box.text(); });
    note("cboBox", [&] { return combos[1].text(); });
    note("datePick", [&] { return isoDate(dates[0].date()); });

    surface.userType(box, "hello");
    surface.userPick(combos[1], 0);
    surface.userCloseUp(dates[0], makeDate(2024, 2, 29));
    EXPECT_EQ(seen, (std::vector<std::string>{"field(-1) Change hello", "cboBox(1) Click Verdana",
                                              "datePick(0) CloseUp 2024-02-29"}));
    EXPECT_EQ(combos[1].listCount(), 1);  // picking sets the text, not the entries

    seen.clear();
    // The combo has one entry, so index 1 is just past the end and raises 5. Typing into this kind
    // of element raises 438.
    EXPECT_EQ(errorOf([&] { surface.userPick(combos[1], 1); }), 5);
    EXPECT_EQ(errorOf([&] { surface.userType(combos[1], "x"); }), 438);
    // Refused input must not reach a handler.
    EXPECT_TRUE(seen.empty());
}

TEST_F(SurfaceTest, FieldHandlerRunsEvenWhenAnObserverUnloadsTheField) {
    ElementArray& boxes = surface.addArray("txtBox", ElementKind::TextBox, {});
    boxes.load(1);
    struct Unloader : SurfaceObserver {
        ElementArray* boxes;
        // Runs inside userType, between setting the text and calling the field handler, and takes
        // away the element being reported.
        void elementChanged(const Element& e) override {
            if (e.name() == "txtBox" && e.index() == 1) boxes->unload(1);
        }
    } unloader;
    unloader.boxes = &boxes;
    surface.addObserver(&unloader);
    std::vector<int> indexes;
    surface.onField("txtBox", [&](int16_t index, FieldEventKind) { indexes.push_back(index); });
    // The handler must still get index 1, so the surface cannot read the name or index from the
    // element after the notice.
    surface.userType(boxes[1], "typed");
    surface.removeObserver(&unloader);
    // One call with the right index, although the member no longer exists when the test looks.
    EXPECT_EQ(indexes, (std::vector<int>{1}));
    EXPECT_FALSE(boxes.exists(1));
}

// An observer that removes and destroys another while both are being told: the removed one must
// not be called afterwards (ASan would see the freed observer).
TEST_F(SurfaceTest, ObserverMayRemoveAnotherWhileBeingTold) {
    auto victim = std::make_unique<Counter>();
    struct Remover : SurfaceObserver {
        Surface* surface;
        // Points at the test's own owner of the victim, so the observer can destroy it and the
        // test can see that it became null.
        std::unique_ptr<Counter>* victim;
        int told = 0;
        void elementChanged(const Element&) override {
            ++told;
            if (*victim) {
                surface->removeObserver(victim->get());
                victim->reset();
            }
        }
    } remover;
    remover.surface = &surface;
    remover.victim = &victim;
    // Registered first, so it is told first. The other way round the victim would have had its
    // notice before being removed, and the test would show nothing.
    surface.addObserver(&remover);
    surface.addObserver(victim.get());
    surface.single("face").setLeft(60);
    // The second change finds the victim gone and shows that the remover is still registered and
    // the list still works, hence two notices.
    surface.single("face").setLeft(70);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(remover.told, 2);
    surface.removeObserver(&remover);
}

// An observer still registered when the surface goes hears of it once, after it is off the list,
// so one that lets go of another (a view of its field widgets) spares it the notice.
TEST(SurfaceEnd, ObserversStillRegisteredHearOfTheEnd) {
    struct Watcher : SurfaceObserver {
        int ends = 0;
        Watcher* owned = nullptr;  // let go of, as a view lets go of its field widgets
        Surface* surface = nullptr;
        void surfaceDestroyed() override {
            ++ends;
            if (owned) {
                // The surface must still accept a removal while it is telling observers of its
                // end.
                surface->removeObserver(owned);
                owned = nullptr;
            }
        }
    };
    // Declared outside the block so that they outlive the surface, whose end is what they wait
    // for.
    Watcher first, second, gone, spared;
    {
        Surface s("s", 600, 400);
        first.owned = &spared;
        first.surface = &s;
        s.addObserver(&first);
        s.addObserver(&spared);
        s.addObserver(&gone);
        s.addObserver(&second);
        // Removed before the end, so it hears nothing. Of the three left, "first" is told first
        // and takes "spared" off the list, and "second" must still be reached although the list
        // shrank on the way.
        s.removeObserver(&gone);
    }
    EXPECT_EQ(first.ends, 1);
    EXPECT_EQ(second.ends, 1);
    EXPECT_EQ(gone.ends, 0);
    EXPECT_EQ(spared.ends, 0);
}

TEST_F(SurfaceTest, SurfacePropertiesNotifyOnlyOnChange) {
    Counter counter;
    surface.addObserver(&counter);
    const FontRef font = makeFont("Verdana", 9.75);
    const PictureRef picture = makeSolidPicture(2, 2, 0xFF00FF00, "test");
    const std::function<void()> changes[] = {
        [&] { surface.setWidth(8000); },
        [&] { surface.setHeight(5000); },
        [&] { surface.setBackColor(0x00404040); },
        [&] { surface.setFont(font); },
        [&] { surface.setBackgroundPicture(picture); },
        [&] { surface.repaint(); },
    };
    for (const auto& change : changes) change();
    EXPECT_EQ(counter.surface, 6);
    // Goes through the five property setters only and leaves out the repaint at index 5, which
    // would add a notice each time.
    for (int i = 0; i < 5; ++i) changes[i]();  // the same values again
    EXPECT_EQ(counter.surface, 6);
    surface.repaint();  // a repaint is always one
    EXPECT_EQ(counter.surface, 7);
    // One repaint came from the list of changes and one from the direct call; property changes
    // notify without counting as repaints.
    EXPECT_EQ(surface.repaintCount(), 2);
    EXPECT_EQ(surface.width(), 8000);
    EXPECT_EQ(surface.font(), font);
    // A negative width and a null font are both refused with 380.
    EXPECT_EQ(errorOf([&] { surface.setWidth(-1); }), 380);
    EXPECT_EQ(errorOf([&] { surface.setFont(nullptr); }), 380);
    surface.removeObserver(&counter);
}

// ---- Element rules ----

TEST(ElementRules, KindSpecificMembersOnTheWrongKindRaise438) {
    Surface s("kinds", 1000, 1000);
    Element& image = s.addSingle("image", ElementKind::Image, {});
    Element& label = s.addSingle("label", ElementKind::Label, {});
    Element& text = s.addSingle("text", ElementKind::TextBox, {});
    Element& combo = s.addSingle("combo", ElementKind::ComboBox, {});
    Element& bar = s.addSingle("bar", ElementKind::ProgressBar, {});
    Element& date = s.addSingle("date", ElementKind::DatePicker, {});
    Element& list = s.addSingle("list", ElementKind::List, {});
    // Each row calls one member on a kind that lacks it. Reading is refused just like setting, and
    // the kind is checked even when the argument is null or a default value.
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"caption of an image", [&] { image.setCaption("x"); }},
        {"font of an image", [&] { image.font(); }},
        {"picture of a label", [&] { label.setPicture(nullptr); }},
        {"stretch of a label", [&] { label.stretch(); }},
        {"text of a label", [&] { label.setText("x"); }},
        {"entries of a text box", [&] { text.addItem("x"); }},
        {"auto-size of a text box", [&] { text.setAutoSize(true); }},
        {"max of a combo box", [&] { combo.setMax(5); }},
        {"value of a combo box", [&] { combo.value(); }},
        {"date text of a progress bar", [&] { bar.dateText(); }},
        {"text of a progress bar", [&] { bar.text(); }},
        {"entries of a date picker", [&] { date.listCount(); }},
        {"caption of a date picker", [&] { date.caption(); }},
        {"text of a list", [&] { list.setText("x"); }},
        {"date of a list", [&] { list.setDate({}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.act), 438);
    }
    // What every kind has.
    for (Element* e : {&image, &label, &text, &combo, &bar, &date, &list}) {
        SCOPED_TRACE(e->name());
        EXPECT_EQ(errorOf([&] {
                      e->setLeft(10);
                      e->setTag("t");
                      e->setToolTip("tip");
                      e->setVisible(false);
                  }),
                  0);
    }
}

// Controls set geometry from their own arithmetic as well as from scripts, so the setters
// themselves refuse a place or a size that is infinite or not a number, as an overflow, and keep
// what they had; the largest finite values are still taken.
TEST(ElementRules, GeometryMustBeFinite) {
    Surface s("geometry", 1000, 1000);
    Element& e = s.addSingle("label", ElementKind::Label, rect(10, 20, 30, 40));
    Counter counter;
    s.addObserver(&counter);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::function<void(float)> set;
    } setters[] = {
        {"element left", [&](float v) { e.setLeft(v); }},
        {"element top", [&](float v) { e.setTop(v); }},
        {"element width", [&](float v) { e.setWidth(v); }},
        {"element height", [&](float v) { e.setHeight(v); }},
        {"surface width", [&](float v) { s.setWidth(v); }},
        {"surface height", [&](float v) { s.setHeight(v); }},
    };
    for (const auto& setter : setters) {
        SCOPED_TRACE(setter.name);
        // Negative infinity raises 6 for sizes as well, not the 380 of a negative width, so the
        // check for a finite value comes before the one for the sign.
        for (float bad : {inf, -inf, nan}) EXPECT_EQ(errorOf([&] { setter.set(bad); }), 6) << bad;
    }
    // A refused value must not send a notice of either kind, since nothing changed.
    EXPECT_EQ(counter.changed + counter.surface, 0);
    EXPECT_EQ(e.left(), 10);
    EXPECT_EQ(e.top(), 20);
    EXPECT_EQ(e.width(), 30);
    EXPECT_EQ(e.height(), 40);
    EXPECT_EQ(s.width(), 1000);
    EXPECT_EQ(errorOf([&] { e.setWidth(-1); }), 380);
    const float most = std::numeric_limits<float>::max();
    for (const auto& setter : setters) {
        SCOPED_TRACE(setter.name);
        // Each value is judged alone. With left and width both at the largest float, their sum
        // would no longer be finite, yet both are taken.
        EXPECT_EQ(errorOf([&] { setter.set(most); }), 0);
    }
    EXPECT_EQ(e.left(), most);
    EXPECT_EQ(s.height(), most);
    s.removeObserver(&counter);
}

TEST(ElementRules, ImageTakesItsPictureSizeUnlessStretching) {
    const PictureRef icon = makeSolidPicture(10, 20, 0xFFFF0000, "test:icon");
    // The icon is 10 by 20 pixels, which at 15 twips a pixel is 150 by 300. The design size of 735
    // by 990 stays when stretching or when there is no picture.
    const struct {
        const char* name;
        bool stretch;
        PictureRef picture;
        float width, height;
    } cases[] = {
        {"plain image takes 15 twips a pixel", false, icon, 150, 300},
        {"stretching image keeps its size", true, icon, 735, 990},
        {"no picture keeps the size", false, nullptr, 735, 990},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s("img", 1000, 1000);
        ElementProps p = rect(0, 0, 735, 990);
        p.stretch = c.stretch;
        Element& img = s.addSingle("img", ElementKind::Image, p);
        img.setPicture(c.picture);
        EXPECT_EQ(img.picture(), c.picture);
        EXPECT_EQ(img.width(), c.width);
        EXPECT_EQ(img.height(), c.height);
    }

    Surface s("img", 1000, 1000);
    ElementProps p = rect(0, 0, 735, 990);
    p.stretch = true;
    Element& img = s.addSingle("img", ElementKind::Image, p);
    img.setPicture(icon);
    // Turning stretching off sizes the image at once, without the picture being set again.
    img.setStretch(false);  // no longer stretched: back to the picture's own size
    EXPECT_EQ(img.width(), 150);
    img.setWidth(600);
    // Setting an equal picture must not be skipped as no change, because it undoes the width of
    // 600.
    img.setPicture(icon);  // the same picture again sizes again
    EXPECT_EQ(img.width(), 150);
    img.setPicture(nullptr);
    // Taking the picture away keeps the last size of 150; it does not go back to the design width
    // of 735.
    EXPECT_EQ(img.width(), 150);
    EXPECT_EQ(img.picture(), nullptr);
}

// Measures a text as its length times the font size, one line per bold flag, so a test can see
// which font a label was measured in.
struct FontScaledMetrics : TextMetrics {
    TextSize measure(std::string_view text, const FontDesc& font) const override {
        // "abc" at size 10 measures 30 wide. The height carries no real measure, only 1 for plain
        // and 2 for bold.
        return {float(text.size() * font.size), font.bold ? 2.0f : 1.0f};
    }
};

TEST(ElementRules, AutoSizeLabelTakesItsTextSizeEachTimeTheCaptionIsSet) {
    Surface s("lbl", 7000, 4000);
    ElementProps p = rect(120, 75, 465, 195);
    p.autoSize = true;
    p.caption = "Label1";
    Element& label = s.addSingle("Titulo", ElementKind::Label, p);
    EXPECT_EQ(label.width(), 465);  // design size until a caption is set

    label.setCaption("Hello");
    // The surface's default metrics give 60 a character and 195 a line here: five characters are
    // 300 wide. In the next caption the longest line has four characters, so 240, and two lines
    // make 390.
    EXPECT_EQ(label.width(), 300);
    EXPECT_EQ(label.height(), 195);
    label.setCaption("ab\r\ncdef");
    EXPECT_EQ(label.width(), 240);
    EXPECT_EQ(label.height(), 390);
    label.setWidth(1000);  // holds until the next caption
    EXPECT_EQ(label.width(), 1000);
    // The caption is the same as before, but setting it measures again and undoes the width of
    // 1000.
    label.setCaption("ab\r\ncdef");
    EXPECT_EQ(label.width(), 240);

    ElementProps fixed = rect(0, 0, 500, 200);
    Element& plain = s.addSingle("plain", ElementKind::Label, fixed);
    plain.setCaption("a long caption that would not fit");
    EXPECT_EQ(plain.width(), 500);
    plain.setAutoSize(true);  // fits at once
    // The caption has 33 characters, so fitting gives 1980 in place of the fixed 500.
    EXPECT_EQ(plain.width(), 33 * 60);
}

TEST(ElementRules, AutoSizeMeasuresInTheLabelsOwnFontAndTheSurfacesMetrics) {
    // Declared before the surface so that it is destroyed after it, in case the surface keeps a
    // reference.
    FontScaledMetrics metrics;
    Surface s("lbl", 7000, 4000, metrics);
    // Were this font used by mistake, "abc" would measure 3 * 20 = 60 and not the 30 expected from
    // the label's size of 10.
    s.setFont(makeFont("Arial", 20));  // the surface font is not the label's
    ElementProps p;
    p.autoSize = true;
    p.font.size = 10;
    Element& label = s.addSingle("lbl", ElementKind::Label, p);
    label.setCaption("abc");
    EXPECT_EQ(label.width(), 30);
    EXPECT_EQ(label.height(), 1);
    FontDesc bold = p.font;
    bold.bold = true;
    bold.size = 5;
    // Three characters at size 5 give 15, and the height of 2 shows that the bold flag reached the
    // metrics too.
    label.setFont(bold);  // a new font refits the caption
    EXPECT_EQ(label.width(), 15);
    EXPECT_EQ(label.height(), 2);
}

TEST(ElementRules, ProgressBarKeepsMinBelowMaxAndTheValueBetween) {
    struct Step {
        char what;  // n min, x max, v value
        float to;
        int error;
    };
    // A bound that would meet or cross the other is refused with 380, while an accepted one pulls
    // the value inside: max 100 turns 700 into 100. Resetting to 0 must lower min before the
    // value. In the last row max 100 is refused because min is still 150, so the later steps
    // succeed but the bar ends with max 200.
    const struct {
        const char* name;
        float min, max, value;
        std::vector<Step> steps;
        float endMin, endMax, endValue;
    } cases[] = {
        {"value above max", 0, 100, 0, {{'v', 100.5f, 380}}, 0, 100, 0},
        {"value below min", 10, 100, 10, {{'v', 9, 380}}, 10, 100, 10},
        {"value at the bounds", 0, 100, 0, {{'v', 100, 0}, {'v', 0, 0}}, 0, 100, 0},
        {"max equal to min", 0, 100, 50, {{'x', 0, 380}}, 0, 100, 50},
        {"min equal to max", 0, 100, 50, {{'n', 100, 380}}, 0, 100, 50},
        {"lower max drags the value", 0, 1000, 700, {{'x', 100, 0}}, 0, 100, 100},
        {"higher min drags the value", 0, 100, 20, {{'n', 50, 0}}, 50, 100, 50},
        {"reset from a large range",
         0,
         1000,
         700,
         {{'x', 100, 0}, {'n', 0, 0}, {'v', 0, 0}},
         0,
         100,
         0},
        {"reset from a raised min",
         20,
         50,
         30,
         {{'x', 100, 0}, {'n', 0, 0}, {'v', 0, 0}},
         0,
         100,
         0},
        {"reset from a range above the new max",
         150,
         200,
         160,
         {{'x', 100, 380}, {'n', 0, 0}, {'v', 0, 0}},
         0,
         200,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s("bar", 1000, 1000);
        ElementProps p;
        p.min = c.min;
        p.max = c.max;
        p.value = c.value;
        Element& bar = s.addSingle("bar", ElementKind::ProgressBar, p);
        // The steps share one bar and go on after a refused one, so a later step works on whatever
        // the earlier ones left.
        for (const Step& step : c.steps) {
            EXPECT_EQ(errorOf([&] {
                          if (step.what == 'n') bar.setMin(step.to);
                          if (step.what == 'x') bar.setMax(step.to);
                          if (step.what == 'v') bar.setValue(step.to);
                      }),
                      step.error)
                << step.what << " " << step.to;
        }
        // The end state also shows that a refused step changed nothing.
        EXPECT_EQ(bar.min(), c.endMin);
        EXPECT_EQ(bar.max(), c.endMax);
        EXPECT_EQ(bar.value(), c.endValue);
    }
}

TEST(ElementRules, ComboEntriesAndText) {
    Surface s("combo", 1000, 1000);
    ElementProps p;
    p.text = "Combo1";
    Element& combo = s.addSingle("cbo", ElementKind::ComboBox, p);
    for (const char* e : {"one", "two", "three"}) combo.addItem(e);
    // Removes "two" and closes the gap, so "three" moves from index 2 to 1.
    combo.removeItem(1);
    EXPECT_EQ(combo.entries(), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(combo.item(1), "three");
    // The two entries are 0 and 1, so these are the nearest indexes outside on either side.
    for (int bad : {-1, 2}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(errorOf([&] { combo.removeItem(bad); }), 5);
        EXPECT_EQ(errorOf([&] { combo.item(bad); }), 5);
    }
    // The text need not be one of the entries, and setting it adds none.
    combo.setText("typed");
    EXPECT_EQ(combo.text(), "typed");
    EXPECT_EQ(combo.listCount(), 2);
    combo.clearItems();
    EXPECT_EQ(combo.listCount(), 0);
    // With the list empty even index 0 is out of range.
    EXPECT_EQ(errorOf([&] { combo.item(0); }), 5);
}

TEST(ElementRules, DatePickerTextUsesTheCustomFormatOnlyInFormat3) {
    Surface s("date", 1000, 1000);
    ElementProps p;
    p.customFormat = "dd/mm/yyyy";
    p.format = 3;
    Element& picker = s.addSingle("datePick", ElementKind::DatePicker, p);
    picker.setDate(makeDate(2024, 3, 5));
    // In this pattern the day comes first: 5 March shows as 05/03.
    EXPECT_EQ(picker.dateText(), "05/03/2024");
    picker.setFormat(1);
    EXPECT_EQ(picker.dateText(), "2024-03-05");
    // Set while format 1 is active, the pattern is kept and takes effect once format 3 is chosen
    // again.
    picker.setCustomFormat("yyyy-mm-dd");
    picker.setFormat(3);
    EXPECT_EQ(picker.dateText(), "2024-03-05");
    // Format 4 is refused with 380 like other values outside their range.
    EXPECT_EQ(errorOf([&] { picker.setFormat(4); }), 380);
}

TEST(ElementRules, SettersNotifyOnlyWhenSomethingChanged) {
    Surface s("notify", 7000, 4000);
    ElementProps lp = rect(10, 20, 30, 40);
    lp.caption = "Label1";
    Element& label = s.addSingle("label", ElementKind::Label, lp);
    Element& combo = s.addSingle("combo", ElementKind::ComboBox, {});
    Element& bar = s.addSingle("bar", ElementKind::ProgressBar, {});
    Counter counter;
    s.addObserver(&counter);
    // The rows run in order on the same elements and lean on one another: clearing a filled list
    // needs the entry added just before, and clearing an empty one needs that clearing.
    const struct {
        const char* name;
        std::function<void()> act;
        int notices;
    } cases[] = {
        {"same left", [&] { label.setLeft(10); }, 0},
        {"new left", [&] { label.setLeft(11); }, 1},
        {"same caption", [&] { label.setCaption("Label1"); }, 0},
        {"same colour", [&] { label.setForeColor(ColorWindowText); }, 0},
        {"new back style", [&] { label.setBackStyle(0); }, 1},
        {"same font", [&] { label.setFont(FontDesc{}); }, 0},
        {"same visibility", [&] { label.setVisible(true); }, 0},
        {"auto-size to the same size",
         [&] {
             // The new caption gives one notice and turning on auto-size gives the other. The fit
             // from 30 by 40 to the measured size is part of the second and adds none.
             label.setCaption("ab");
             label.setAutoSize(true);
         },
         2},
        {"caption measuring to the same size", [&] { label.setCaption("cd"); }, 1},
        {"add an entry", [&] { combo.addItem("x"); }, 1},
        {"clear a filled list", [&] { combo.clearItems(); }, 1},
        {"clear an empty list", [&] { combo.clearItems(); }, 0},
        {"same value", [&] { bar.setValue(0); }, 0},
        {"failed value", [&] { errorOf([&] { bar.setValue(500); }); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taking the difference leaves each row with its own notices only, as the counter is never
        // reset.
        const int before = counter.changed;
        c.act();
        EXPECT_EQ(counter.changed - before, c.notices);
    }
    s.removeObserver(&counter);
}

}  // namespace
}  // namespace corvane::host

namespace corvane::host {
namespace {

TEST(SurfaceHandlers, AddedHandlersRunInOrderAndOnMouseReplacesThem) {
    Surface s("handlers", 1000, 1000);
    ElementProps p;
    p.width = 500;
    p.height = 500;
    s.addSingle("a", ElementKind::Label, p);
    std::vector<std::string> log;
    // Keeps to presses, because the same handler also gets the release and the click of the input
    // below.
    s.addMouseHandler("a", [&](int16_t, const MouseEvent& e) {
        if (e.kind == MouseEventKind::Down) log.push_back("hover part");
    });
    s.addMouseHandler("a", [&](int16_t, const MouseEvent& e) {
        if (e.kind == MouseEventKind::Down) log.push_back("click part");
    });
    // Passing no function must be accepted without leaving something that would later be called.
    s.addFieldHandler("a", nullptr);  // an empty handler is no handler
    s.mouseDown(10, 10, 1, 0, 0);
    s.mouseUp(10, 10, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"hover part", "click part"}));
    // Replaces both handlers added above, not just the last one.
    s.onMouse("a", [&](int16_t, const MouseEvent& e) {
        if (e.kind == MouseEventKind::Down) log.push_back("only");
    });
    log.clear();
    // At 5000 this is far from the press at 0. A double click would arrive as DblClick, which the
    // handler ignores, and the log would stay empty.
    s.mouseDown(10, 10, 1, 0, 5000);
    EXPECT_EQ(log, (std::vector<std::string>{"only"}));
}

}  // namespace
}  // namespace corvane::host
