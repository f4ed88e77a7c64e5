// The live surface widget on the offscreen platform: damage from scene changes, repainting only
// that, the window-update lock, Qt mouse events into the surface, tooltips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ImageDifference.h"
#include "core/DEREdededUriderav.h"
#include "host/InMemoryContainer.h"
#include "host/InMemoryForm.h"
#include "host/InMemoryImageList.h"
#include "host/Surface.h"
#include "host/WindowServices.h"
#include "views/qt/PngRenderer.h"
#include "views/qt/SurfaceWidget.h"

namespace corvane::views {
namespace {

using host::ElementKind;
using host::ElementProps;
using host::MouseEventKind;

constexpr float tw(double px) {
    return float(px * 15);
}

constexpr int32_t backOle = 0x336699;
constexpr QRgb backRgb = 0xFF996633;
constexpr uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;

ElementProps box(double x, double y, double w, double h) {
    ElementProps p;
    p.left = tw(x);
    p.top = tw(y);
    p.width = tw(w);
    p.height = tw(h);
    return p;
}

// A 200 x 60 pixel surface with a wide back image, two small images in front of it, a hidden
// image and a see-through hit area, shown in a widget of the same size.
struct Scene {
    Scene() : surface("Live", tw(200), tw(60)) {
        surface.setBackColor(backOle);
        hit = &surface.addSingle("hit", ElementKind::Label, [] {
            ElementProps p = box(150, 5, 20, 20);
            p.backStyle = 0;
            return p;
        }());
        a = &image("a", box(10, 10, 20, 20), red);
        b = &image("b", box(40, 10, 20, 20), green);
        hidden = &image("hidden", box(70, 10, 20, 20), blue);
        hidden->setVisible(false);
        back = &image("back", box(0, 0, 200, 40), blue, true);
        widget.setSurface(&surface);
        widget.resize(200, 60);
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        widget.repaint();
    }
    ~Scene() { widget.setSurface(nullptr); }

    host::Element& image(const std::string& name, ElementProps p, uint32_t colour,
                         bool stretch = false) {
        p.stretch = stretch;
        const int w = int(p.width / 15), h = int(p.height / 15);
        p.picture = host::makeSolidPicture(w, h, colour, name);
        return surface.addSingle(name, ElementKind::Image, p);
    }

    QImage shot() { return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    host::Surface surface;
    host::Element* hit;
    host::Element* a;
    host::Element* b;
    host::Element* hidden;
    host::Element* back;
    SurfaceWidget widget;
};

class SurfaceWidgetTest : public ::testing::Test {
protected:
    Scene s_;
};

// ---- Damage ----------------------------------------------------------------------------------

TEST_F(SurfaceWidgetTest, FirstPaintShowsTheSceneAndLeavesNoDamage) {
    EXPECT_TRUE(s_.widget.damage().isEmpty());
    const QImage img = s_.shot();
    EXPECT_EQ(img.pixel(15, 15), red);
    EXPECT_EQ(img.pixel(45, 15), green);
    EXPECT_EQ(img.pixel(75, 15), blue);  // The hidden image shows the back image.
    EXPECT_EQ(img.pixel(100, 50), backRgb);
}

TEST_F(SurfaceWidgetTest, ChangesDamageTheOldAndNewAreasOfWhatChanged) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        QRegion damage;
    };
    const std::vector<Case> cases = {
        {"hiding an image", [](Scene& t) { t.b->setVisible(false); }, QRegion(40, 10, 20, 20)},
        {"showing an image", [](Scene& t) { t.hidden->setVisible(true); }, QRegion(70, 10, 20, 20)},
        {"moving an image", [](Scene& t) { t.a->setLeft(tw(100)); },
         QRegion(10, 10, 20, 20) + QRegion(100, 10, 20, 20)},
        {"a new picture of the same size",
         [](Scene& t) { t.a->setPicture(host::makeSolidPicture(20, 20, green, "g")); },
         QRegion(10, 10, 20, 20)},
        {"a hidden image moving", [](Scene& t) { t.hidden->setLeft(tw(120)); }, QRegion()},
        {"a see-through hit area hiding", [](Scene& t) { t.hit->setVisible(false); }, QRegion()},
        {"a member loaded hidden",
         [](Scene& t) { t.surface.addArray("more", ElementKind::Image, box(0, 0, 5, 5)); },
         QRegion()},
        {"the back colour", [](Scene& t) { t.surface.setBackColor(0x000000); },
         QRegion(0, 0, 200, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene t;
        ASSERT_TRUE(t.widget.damage().isEmpty());
        c.change(t);
        EXPECT_EQ(t.widget.damage(), c.damage);
    }
}

TEST_F(SurfaceWidgetTest, UnloadingAMemberDamagesWhereItWas) {
    host::ElementArray& more =
        s_.surface.addArray("more", ElementKind::Label, box(100, 20, 30, 10));  // opaque, no text
    host::Element& member = more.load(1);
    member.setLeft(tw(120));
    member.setVisible(true);
    s_.widget.repaintDamage();
    ASSERT_TRUE(s_.widget.damage().isEmpty());
    more.unload(1);
    EXPECT_EQ(s_.widget.damage(), QRegion(120, 20, 30, 10));
}

// Repainting a damaged area must not let an element that reaches beyond it (the back image)
// paint over the elements beside the area that are not repainted.
TEST_F(SurfaceWidgetTest, RepaintingDamageKeepsWhatLiesBesideIt) {
    s_.b->setVisible(false);
    s_.widget.repaintDamage();
    EXPECT_TRUE(s_.widget.damage().isEmpty());
    const QImage img = s_.shot();
    EXPECT_EQ(img.pixel(45, 15), blue);  // b is gone: the back image shows.
    EXPECT_EQ(img.pixel(15, 15), red);   // a stays.
    EXPECT_EQ(img.pixel(39, 15), blue);
}

// Whatever was repainted piecemeal and from drawn layers, the widget shows what painting the
// whole scene afresh gives.
TEST_F(SurfaceWidgetTest, RepaintedPiecesAddUpToTheWholeScene) {
    auto label = [&](const std::string& name, ElementProps p, const std::string& caption,
                     int16_t backStyle) -> host::Element& {
        p.caption = caption;
        p.foreColor = 0x000000;
        p.backColor = 0xFFFFFF;
        p.backStyle = backStyle;
        return s_.surface.addSingle(name, ElementKind::Label, p);
    };
    host::Element& title = label("title", box(60, 5, 80, 15), "Report - Writer", 0);
    host::Element& note = label("note", box(100, 25, 60, 30), "Two\r\nlines", 1);
    // Made last, they lie behind the back image until brought to the front.
    s_.surface.bringToFront(note);
    s_.surface.bringToFront(title);
    s_.widget.repaintDamage();
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"caption", [&] { title.setCaption("Another title"); }},
        {"move", [&] { note.setLeft(tw(120)); }},
        {"moved past the others", [&] { s_.b->setLeft(tw(170)); }},
        {"colour", [&] { note.setForeColor(0x0000FF); }},
        {"stretch", [&] { s_.back->setWidth(tw(150)); }},
        {"hide", [&] { s_.a->setVisible(false); }},
        {"front", [&] { s_.surface.bringToFront(*s_.hidden); }},
        {"shown in front", [&] { s_.hidden->setVisible(true); }},
    };
    for (const auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        change();
        s_.widget.repaintDamage();
        ASSERT_TRUE(s_.widget.damage().isEmpty());
        const QImage whole = renderSurface(s_.surface).convertToFormat(QImage::Format_ARGB32);
        const QImage live = s_.shot();
        ASSERT_EQ(live.size(), whole.size());
        EXPECT_LE(largestDifference(live, whole), BlendRounding);
    }
}

// A ribbon with the theme's frames and faces, hovered from item to item: the pieces the widget
// repaints, starting from the frame that hides what lies behind and joining the damage of
// neighbouring items, add up to what painting the whole ribbon afresh gives.
TEST(SurfaceWidgetRibbon, HoveredItemsShowWhatPaintingTheRibbonAfreshGives) {
    host::InMemoryContainer container(std::make_shared<host::InMemoryForm>(tw(640), 9000));
    core::DEREdededUriderav c(&container);
    c.Initialize();
    c.InitProperties();
    c.Show();
    auto images = std::make_shared<host::InMemoryImageList>();
    images->add("a", 32, 32);
    c.ImageList(host::Variant(images));
    host::Flag yes = host::True, no = host::False;
    std::string tab = "home", tabCaption = "Home";
    c.AddTab(tab, tabCaption, yes);
    for (const char* cat : {"clip", "font"}) {
        std::string id = cat, parent = "home", caption = cat;
        c.AddCat(id, parent, caption, yes, "");
        for (int b = 0; b < 3; ++b) {
            std::string item = std::string(cat) + std::to_string(b), in = cat;
            std::string label = "Item " + std::to_string(b), tip;
            host::Variant picture(int16_t(1));
            c.AddButton(item, in, label, picture, b == 1 ? yes : no, tip, no);
        }
    }
    SurfaceWidget widget;
    widget.setSurface(&c.surface());
    widget.resize(640, widget.sizeHint().height());
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.repaint();
    const host::ElementArray& hits = c.surface().array("ButMouse");
    for (int k : {1, 2, 3, 6, 5, 4, 1}) {
        SCOPED_TRACE(k);
        const host::Element& hit = hits[k];
        c.surface().mouseMove(hit.left() + hit.width() / 2, hit.top() + hit.height() / 2);
        widget.repaintDamage();
        ASSERT_TRUE(widget.damage().isEmpty());
        const QImage whole = renderSurface(c.surface()).convertToFormat(QImage::Format_ARGB32);
        const QImage live = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(live.size(), whole.size());
        EXPECT_LE(largestDifference(live, whole), BlendRounding);
    }
    widget.setSurface(nullptr);
}

// An update the surface's owner puts off (a layout pass) is made when the widget's scheduled paint
// comes, without anything else reading the scene, and painted.
TEST_F(SurfaceWidgetTest, AnUpdatePutOffIsMadeAndPaintedByTheNextTurnOfTheEventLoop) {
    s_.surface.setDeferring(true);
    s_.surface.setDeferredUpdate([this] { s_.a->setLeft(tw(100)); });
    ASSERT_TRUE(s_.surface.deferUpdate());
    QCoreApplication::processEvents();
    EXPECT_FALSE(s_.surface.updatePending()) << "the widget's scheduled paint made the update";
    s_.widget.repaintDamage();
    EXPECT_TRUE(s_.widget.damage().isEmpty());
    const QImage img = s_.shot();
    EXPECT_EQ(img.pixel(105, 15), red);
    EXPECT_EQ(img.pixel(15, 15), blue);
    s_.surface.dropDeferredUpdate();
}

TEST_F(SurfaceWidgetTest, WidgetIsAsHighAsTheSurface) {
    EXPECT_EQ(s_.widget.height(), 60);
    s_.surface.setHeight(tw(45));
    EXPECT_EQ(s_.widget.minimumHeight(), 45);
    EXPECT_EQ(s_.widget.maximumHeight(), 45);
}

// ---- The window-update lock ------------------------------------------------------------------

TEST_F(SurfaceWidgetTest, LockedWindowKeepsShowingWhatItShowedUntilReleased) {
    host::WindowServices services;
    const host::WindowHandle window = services.createWindow();
    s_.widget.setLockWindow(&services, window);

    ASSERT_TRUE(services.lockWindowUpdate(window));
    s_.a->setPicture(host::makeSolidPicture(20, 20, green, "g"));
    QCoreApplication::processEvents();
    s_.widget.repaint();
    s_.widget.repaintDamage();
    EXPECT_TRUE(s_.widget.paintingLocked());
    EXPECT_EQ(s_.shot().pixel(15, 15), red);
    EXPECT_EQ(s_.widget.damage(), QRegion(10, 10, 20, 20));

    // A lock on another window does not stop this one.
    services.lockWindowUpdate(0);
    const host::WindowHandle other = services.createWindow();
    ASSERT_TRUE(services.lockWindowUpdate(other));
    EXPECT_FALSE(s_.widget.paintingLocked());
    s_.widget.repaintDamage();
    EXPECT_TRUE(s_.widget.damage().isEmpty());
    EXPECT_EQ(s_.shot().pixel(15, 15), green);
    s_.widget.setLockWindow(nullptr, 0);
}

// ---- Mouse input -----------------------------------------------------------------------------

struct Recorded {
    std::string element;
    int16_t index;
    host::MouseEvent event;
};

class MouseTest : public SurfaceWidgetTest {
protected:
    MouseTest() {
        for (const char* name : {"a", "b", "hit", "back"}) {
            s_.surface.onMouse(name, [this, name](int16_t index, const host::MouseEvent& e) {
                got_.push_back({name, index, e});
            });
        }
    }

    std::vector<MouseEventKind> kinds() const {
        std::vector<MouseEventKind> out;
        for (const Recorded& r : got_) out.push_back(r.event.kind);
        return out;
    }

    // A mouse event as Qt delivers it, at a given time.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
              ulong time) {
        QMouseEvent e(type, at, s_.widget.mapToGlobal(at), button, held, Qt::NoModifier);
        e.setTimestamp(time);
        QApplication::sendEvent(&s_.widget, &e);
    }

    std::vector<Recorded> got_;
};

TEST_F(MouseTest, ClickReachesTheElementInTwipsRelativeToIt) {
    QTest::mouseClick(&s_.widget, Qt::LeftButton, Qt::NoModifier, QPoint(14, 17));
    ASSERT_EQ(kinds(),
              (std::vector{MouseEventKind::Down, MouseEventKind::Up, MouseEventKind::Click}));
    for (const Recorded& r : got_) {
        EXPECT_EQ(r.element, "a");
        EXPECT_EQ(r.index, -1);
        EXPECT_EQ(r.event.button, 1);
        EXPECT_EQ(r.event.x, 4 * 15);
        EXPECT_EQ(r.event.y, 7 * 15);
    }
}

TEST_F(MouseTest, ButtonsAndShiftKeysMapToTheHostsValues) {
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
        int16_t hostButton, hostShift;
    };
    const Case cases[] = {
        {Qt::LeftButton, Qt::NoModifier, 1, 0},
        {Qt::RightButton, Qt::ShiftModifier, 2, 1},
        {Qt::MiddleButton, Qt::ControlModifier | Qt::AltModifier, 4, 6},
    };
    for (const Case& c : cases) {
        got_.clear();
        QTest::mousePress(&s_.widget, c.button, c.keys, QPoint(45, 15));
        QTest::mouseRelease(&s_.widget, c.button, c.keys, QPoint(45, 15));
        ASSERT_FALSE(got_.empty());
        EXPECT_EQ(got_.front().element, "b");
        EXPECT_EQ(got_.front().event.button, c.hostButton);
        EXPECT_EQ(got_.front().event.shift, c.hostShift);
    }
}

TEST_F(MouseTest, MovesWithAndWithoutButtonsAndTheCursorIsTracked) {
    host::WindowServices services;
    s_.widget.setLockWindow(&services, 0);
    send(QEvent::MouseMove, QPoint(155, 10), Qt::NoButton, Qt::NoButton, 10);
    ASSERT_EQ(got_.size(), 1u);
    EXPECT_EQ(got_[0].element, "hit");
    EXPECT_EQ(got_[0].event.kind, MouseEventKind::Move);
    EXPECT_EQ(got_[0].event.button, 0);
    const QPoint global = s_.widget.mapToGlobal(QPoint(155, 10));
    EXPECT_EQ(services.cursorPos(), (host::ScreenPoint{global.x(), global.y()}));

    // A press captures the mouse: moves go to the pressed element wherever they are.
    send(QEvent::MouseButtonPress, QPoint(15, 15), Qt::LeftButton, Qt::LeftButton, 20);
    send(QEvent::MouseMove, QPoint(100, 35), Qt::NoButton, Qt::LeftButton, 30);
    EXPECT_EQ(got_.back().element, "a");
    EXPECT_EQ(got_.back().event.button, 1);
    EXPECT_EQ(got_.back().event.x, 90 * 15);
    s_.widget.setLockWindow(nullptr, 0);
}

// Qt reports the second press of a double click either as a press followed by a double-click
// event or as the double-click event alone; the surface must see one press either way and
// judge the double click itself from the times.
TEST_F(MouseTest, DoubleClicksArriveOnceWhateverQtSends) {
    const QPoint at(45, 15);
    const std::vector<std::vector<QEvent::Type>> sequences = {
        {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
         QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease},
        {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
         QEvent::MouseButtonRelease},
    };
    ulong time = 100000;
    for (const auto& sequence : sequences) {
        got_.clear();
        time += 10000;
        for (QEvent::Type type : sequence) {
            const bool down = type != QEvent::MouseButtonRelease;
            send(type, at, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, time += 50);
        }
        EXPECT_EQ(kinds(),
                  (std::vector{MouseEventKind::Down, MouseEventKind::Up, MouseEventKind::Click,
                               MouseEventKind::DblClick, MouseEventKind::Up}));
    }
}

// ---- Tooltips --------------------------------------------------------------------------------

TEST_F(SurfaceWidgetTest, TooltipComesFromTheElementUnderThePointer) {
    s_.b->setToolTip("Green box");
    s_.hit->setToolTip("Hit area");
    struct Case {
        QPoint at;
        QString tip;
    };
    const Case cases[] = {
        {QPoint(45, 15), "Green box"}, {QPoint(160, 10), "Hit area"}, {QPoint(15, 15), ""}};
    for (const Case& c : cases) {
        QHelpEvent help(QEvent::ToolTip, c.at, s_.widget.mapToGlobal(c.at));
        QApplication::sendEvent(&s_.widget, &help);
        // Where there is no tip the event is left to the parent, as widgets without one do.
        EXPECT_EQ(help.isAccepted(), !c.tip.isEmpty()) << c.at.x();
        if (!c.tip.isEmpty()) {
            EXPECT_EQ(QToolTip::text(), c.tip);
        }
    }
    QToolTip::hideText();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace corvane::views
