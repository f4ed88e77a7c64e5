// The desktop window's form object and container on the offscreen platform: Move, sizes and
// window states acting on the real window, the handle registered with the window services,
// Unload closing the window, the resize handler, and the event log and window requests.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/HostError.h"
#include "views/qt/DesktopHost.h"

namespace corvane::views {
namespace {

// Turns a thrown HostError into its number and gives 0 when nothing is thrown, so one comparison
// covers both. An exception of another type passes through and fails the test.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const host::HostError& e) {
        return e.number();
    }
    return 0;
}

// Each test gets a new window, shown and exposed before its body runs, so geometry and state
// changes act on a real window.
class QtFormTest : public ::testing::Test {
protected:
    QtFormTest() : form_(*window_.form()) {
        window_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    // Goes through the form's call by name, as late-bound code would. The order is left, top,
    // width, height; the list may stop early, and an empty Variant leaves that value as it was.
    void move(std::vector<host::Variant> args) {
        host::Args a(args.begin(), args.end());
        form_.call("Move", a);
    }

    DesktopHost window_;
    // Refers to the form owned by window_, so window_ has to be declared first.
    QtForm& form_;
};

TEST_F(QtFormTest, MoveAndSizesActOnTheWindowInTwips) {
    move({host::Variant(1500), host::Variant(750), host::Variant(6000), host::Variant(4500)});
    // At 15 twips a pixel, 1500, 750, 6000 and 4500 become 100, 50, 400 and 300.
    EXPECT_EQ(window_.geometry(), QRect(100, 50, 400, 300));
    EXPECT_EQ(form_.get("Left").toSingle(), 1500);
    EXPECT_EQ(form_.get("ScaleWidth").toSingle(), 6000);
    EXPECT_EQ(form_.get("ScaleHeight").toSingle(), 4500);

    // Twips between pixels come back as written; the window takes the nearest pixel.
    move({host::Variant(1507.5f), host::Variant()});
    // 1507.5 twips is 100.5 pixels. The form keeps the value as written while the window stands at
    // 100.
    EXPECT_EQ(form_.get("Left").toSingle(), 1507.5f);
    EXPECT_EQ(form_.get("Top").toSingle(), 750);
    EXPECT_EQ(window_.x(), 100);

    form_.put("Width", host::Variant(3000));
    EXPECT_EQ(window_.width(), 200);
    EXPECT_EQ(errorOf([&] { form_.put("Height", host::Variant(-1)); }), 380);

    // The handle's rectangle follows, in screen pixels.
    host::ScreenRect r;
    ASSERT_TRUE(host::WindowServices::shared().windowRect(form_.hwnd(), r));
    // The corners are left, top, right, bottom: 100 + 200 = 300 and 50 + 300 = 350, with the width
    // just set to 200 pixels.
    EXPECT_EQ(r, (host::ScreenRect{100, 50, 300, 350}));
}

TEST_F(QtFormTest, InfiniteOrUndefinedGeometryIsOverflowAndLeavesTheWindow) {
    move({host::Variant(1500), host::Variant(750), host::Variant(6000), host::Variant(4500)});
    const double inf = std::numeric_limits<double>::infinity();
    // Covers both infinities, an undefined number, and a text whose value is beyond the range of a
    // double.
    for (const host::Variant& v : {host::Variant(inf), host::Variant(-float(inf)),
                                   host::Variant(std::nan("")), host::Variant("1e999")}) {
        SCOPED_TRACE(v.toString());
        for (const char* property : {"Left", "Top", "Width", "Height", "ScaleWidth"}) {
            EXPECT_EQ(errorOf([&] { form_.put(property, v); }), 6) << property;
        }
        // Puts the bad value in each position in turn. The other three are valid and differ from
        // the present geometry, so a Move applied in part would show in the checks at the end.
        for (size_t at = 0; at < 4; ++at) {
            std::vector<host::Variant> args{host::Variant(0), host::Variant(0), host::Variant(600),
                                            host::Variant(450)};
            args[at] = v;
            EXPECT_EQ(errorOf([&] { move(args); }), 6) << at;
        }
    }
    // The direct C++ method must refuse the value as well, not only the calls by name.
    EXPECT_EQ(errorOf([&] { form_.move(0, 0, float(inf)); }), 6);
    EXPECT_EQ(window_.geometry(), QRect(100, 50, 400, 300));
    EXPECT_EQ(form_.left(), 1500);
    EXPECT_EQ(form_.width(), 6000);
}

TEST_F(QtFormTest, WindowStateMinimisesMaximisesAndRestores) {
    move({host::Variant(1500), host::Variant(750), host::Variant(6000), host::Variant(4500)});
    form_.put("WindowState", host::Variant(int16_t(2)));
    // The window system takes the new geometry in its own time.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_.isMaximized());
    EXPECT_EQ(form_.get("WindowState").toInteger(), 2);
    const QSize screen = window_.screen()->availableGeometry().size();
    // The form's width follows the maximised window: the screen's available width in pixels times
    // 15.
    EXPECT_EQ(form_.get("Width").toSingle(), float(screen.width() * 15));
    // A maximised form cannot be moved.
    EXPECT_EQ(errorOf([&] { move({host::Variant(0), host::Variant(0)}); }), 384);

    form_.put("WindowState", host::Variant(int16_t(0)));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window_.isMaximized());
    // The geometry from before maximising comes back without another Move.
    EXPECT_EQ(window_.geometry(), QRect(100, 50, 400, 300));
    EXPECT_EQ(form_.get("Left").toSingle(), 1500);

    form_.put("WindowState", host::Variant(int16_t(1)));
    EXPECT_TRUE(window_.isMinimized());
    EXPECT_EQ(form_.get("WindowState").toInteger(), 1);
    // The states run from 0 to 2, so 3 is an invalid value.
    EXPECT_EQ(errorOf([&] { form_.put("WindowState", host::Variant(int16_t(3))); }), 380);
}

TEST_F(QtFormTest, UnloadClosesTheWindowAndGivesUpItsHandle) {
    // Read before Unload, so that the last check asks about the same handle once it has been given
    // up.
    const int32_t hwnd = form_.get("hwnd").toLong();
    EXPECT_TRUE(host::WindowServices::shared().isWindow(hwnd));
    EXPECT_FALSE(form_.get("Unloaded").toBool());
    form_.call("Unload");
    EXPECT_FALSE(window_.isVisible());
    EXPECT_TRUE(form_.get("Unloaded").toBool());
    EXPECT_FALSE(host::WindowServices::shared().isWindow(hwnd));
}

TEST_F(QtFormTest, CaptionIsTheWindowTitle) {
    form_.put("Caption", host::Variant("Report.docx - Writer"));
    EXPECT_EQ(window_.windowTitle(), "Report.docx - Writer");
    EXPECT_EQ(form_.get("Caption").toString(), "Report.docx - Writer");
    EXPECT_EQ(errorOf([&] { form_.get("NoSuchMember"); }), 438);
}

TEST_F(QtFormTest, ResizingTheWindowRunsTheResizeHandlerWithTheNewWidth) {
    std::vector<float> widths;
    // The handler reads ScaleWidth while the resize is being handled, so the form must already
    // hold the new size when it runs.
    window_.setResizeHandler([&] { widths.push_back(form_.get("ScaleWidth").toSingle()); });
    form_.put("Width", host::Variant(9000));
    window_.resize(500, window_.height());
    // One call for each change, whether it came through the form or the window: 9000 twips as put,
    // then 500 pixels times 15 = 7500.
    EXPECT_EQ(widths, (std::vector<float>{9000, 7500}));
    EXPECT_EQ(form_.get("Width").toSingle(), 7500);
}

TEST_F(QtFormTest, ContainerLogsEventsAndActsOnWindowRequests) {
    QtContainer& site = window_.container();
    site.propertyChanged("Caption");
    site.raiseEvent("ButtonClick", {host::Variant("file_new"), host::Variant("New\r\nFile")});
    // Notices and events share one log in the order they came, and the CR LF in the argument adds
    // no line of its own.
    EXPECT_EQ(window_.eventLog().toPlainText().toStdString(),
              "notice \"Caption\"\n"
              "event ButtonClick \"file_new\" \"New\" & vbCrLf & \"File\"");

    EXPECT_EQ(site.hostForm().get(), &form_);
    // With no handler set, MaxForm toggles: the first request maximises and the second restores.
    site.raiseEvent("MaxForm", {});
    EXPECT_TRUE(window_.isMaximized());
    site.raiseEvent("MaxForm", {});
    EXPECT_FALSE(window_.isMaximized());
    site.raiseEvent("MinForm", {});
    EXPECT_TRUE(window_.isMinimized());

    // A host's own handler replaces the window requests.
    std::vector<std::string> heard;
    site.setEventHandler(
        [&](std::string_view name, const host::Args&) { heard.emplace_back(name); });
    // Brings the window back from minimised first, so the checks below start from the normal
    // state.
    form_.put("WindowState", host::Variant(int16_t(0)));
    site.raiseEvent("MaxForm", {});
    // The request reached the handler and nothing else: the name was recorded and the window
    // stayed as it was.
    EXPECT_FALSE(window_.isMaximized());
    EXPECT_EQ(heard, std::vector<std::string>{"MaxForm"});
}

}  // namespace
}  // namespace corvane::views
