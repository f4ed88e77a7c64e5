// The main control in the desktop host window on the offscreen platform, driven as a user drives
// it, with QTest mouse and key events on the real widgets: the hover face in a grab of the
// window, clicks and menu choices raising ButtonClick, typing read back by TextBoxGetText, the
// window buttons acting on the window, and dragging the title bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "ImageDifference.h"
#include "core/DEREdededUriderav.h"
#include "host/WindowServices.h"
#include "views/qt/DesktopHost.h"
#include "views/qt/PngRenderer.h"
#include "views/qt/QtTextMetrics.h"

namespace corvane::views {
namespace {

struct Event {
    std::string name;
    std::vector<std::string> args;
    bool operator==(const Event&) const = default;
    friend void PrintTo(const Event& e, std::ostream* os) {
        *os << e.name;
        for (const std::string& a : e.args) *os << " \"" << a << "\"";
    }
};

// A 600 x 300 pixel window holding the main control with one tab, a category with a plain
// button, a button with a menu and a text box; every event is recorded before the window acts
// on it as the demo's handlers do.
class DesktopHostTest : public ::testing::Test {
protected:
    DesktopHostTest()
        : control_(std::make_shared<core::DEREdededUriderav>(&window_.container(), metrics())),
          previousPresenter_(host::WindowServices::shared().menuPresenter()) {
        host::WindowServices::shared().setMenuPresenter(&window_.menuPresenter());
        window_.container().setEventHandler([this](std::string_view name, const host::Args& a) {
            Event e{std::string(name), {}};
            for (const host::Variant& v : a) e.args.push_back(v.toString());
            events_.push_back(e);
            QtContainer::applyWindowRequest(*window_.form(), name);
        });
        host::Args place{host::Variant(0), host::Variant(0), host::Variant(9000),
                         host::Variant(4500)};
        window_.form()->call("Move", place);
        window_.setSurface(&control_->surface());
        window_.setResizeHandler([c = control_.get()] { c->Resize(); });

        control_->Initialize();
        control_->InitProperties();
        control_->Show();
        control_->ParentForm(host::Variant(window_.form()));
        build();
        window_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
        QCoreApplication::processEvents();
        events_.clear();
    }

    ~DesktopHostTest() override {
        window_.setSurface(nullptr);
        host::WindowServices::shared().setMenuPresenter(previousPresenter_);
    }

    static const host::TextMetrics& metrics() {
        static const QtTextMetrics font;
        return font;
    }

    void build() {
        std::string tab = "home", tabCaption = "Home";
        host::Flag yes = host::True, no = host::False;
        control_->AddTab(tab, tabCaption, yes);
        std::string cat = "file", catCaption = "File";
        control_->AddCat(cat, tab, catCaption, no, "");
        auto button = [&](std::string id, std::string caption, bool menu) {
            std::string parent = cat, tip;
            host::Variant picture;
            host::Flag more = host::toFlag(menu), split = host::False;
            control_->AddButton(id, parent, caption, picture, more, tip, split);
        };
        button("file_new", "New", false);
        button("paste", "Paste", true);
        host::Flag plain = host::False;
        control_->AddButtonMenu("paste", "keep", "Keep Formatting", plain);
        control_->AddButtonMenu("paste", "text", "Text Only", plain);
        std::string txt = "indent", txtCaption = "Indent", txtTip;
        control_->AddTextBox(txt, cat, txtCaption, txtTip, "txtIndent", 900);
        control_->Refresh();
    }

    host::Surface& surface() { return control_->surface(); }
    SurfaceWidget& canvas() { return window_.surfaceWidget(); }

    // The hit area of the item with this identifier.
    const host::Element& item(const std::string& id) {
        host::ElementArray& hits = surface().array("ButMouse");
        for (int k = 1; k <= hits.ubound(); ++k) {
            if (hits.exists(k) && hits[k].tag() == id) return hits[k];
        }
        ADD_FAILURE() << "no item " << id;
        return hits[0];
    }

    // The middle of an element in the canvas' pixels; the element must be what the mouse
    // reaches there.
    QPoint centre(const host::Element& e) {
        const QPoint p = SurfacePainter::pixelRect(e).center();
        EXPECT_EQ(surface().hitTest(float(p.x() * 15), float(p.y() * 15)), &e) << e.name();
        return p;
    }

    void hover(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, canvas().mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas(), &move);
    }

    QImage shot(const QRect& area) {
        return canvas().grab(area).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    DesktopHost window_;
    std::shared_ptr<core::DEREdededUriderav> control_;
    host::MenuPresenter* previousPresenter_;
    std::vector<Event> events_;
};

TEST_F(DesktopHostTest, HoverShowsTheItemFaceInAGrabOfTheWindow) {
    const host::Element& hit = item("file_new");
    const int16_t k = hit.index();
    const QRect face = SurfacePainter::pixelRect(surface().array("Button_left")[k])
                           .united(SurfacePainter::pixelRect(surface().array("Button_right")[k]));
    ASSERT_FALSE(face.isEmpty());
    const QImage before = shot(face);

    hover(centre(hit));
    EXPECT_TRUE(surface().array("Button_center")[k].visible());
    // Only the faces the move changed wait to be repainted, not the ribbon.
    const QRect damaged = canvas().damage().boundingRect();
    EXPECT_TRUE(damaged.contains(face));
    EXPECT_LT(damaged.width() * damaged.height(), canvas().width() * canvas().height() / 4);
    QCoreApplication::processEvents();

    const QImage after = shot(face);
    EXPECT_NE(after, before);
    // The grab shows what painting the scene afresh gives: the hover face.
    const QImage whole = renderSurface(surface()).copy(face).convertToFormat(QImage::Format_ARGB32);
    EXPECT_GE(largestDifference(after, whole), 0);
    EXPECT_LE(largestDifference(after, whole), BlendRounding);
}

TEST_F(DesktopHostTest, ClickOnAButtonRaisesButtonClick) {
    const QPoint at = centre(item("file_new"));
    hover(at);
    QTest::mouseClick(&canvas(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.back(), (Event{"ButtonClick", {"file_new", "New"}}));
}

TEST_F(DesktopHostTest, MenuChoiceRaisesButtonClickWithItsKey) {
    const QPoint at = centre(item("paste"));
    hover(at);
    // The menu opens inside the click; the keys go to it once its loop runs.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            QWidget* menu = QApplication::activePopupWidget();
            ASSERT_NE(qobject_cast<QMenu*>(menu), nullptr);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        },
        Qt::QueuedConnection);
    QTest::mouseClick(&canvas(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.back(), (Event{"ButtonClick", {"text", ""}}));
}

TEST_F(DesktopHostTest, TypingInATextBoxIsReadBackByTextBoxGetText) {
    host::ElementArray& boxes = surface().array("txtBox");
    QLineEdit* edit = nullptr;
    for (int k = 1; k <= boxes.ubound() && !edit; ++k) {
        if (boxes.exists(k) && boxes[k].tag() == "txtIndent") {
            edit = qobject_cast<QLineEdit*>(canvas().fields()->widgetFor(boxes[k]));
        }
    }
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, "2,5 cm");
    std::string name = "txtIndent";
    EXPECT_EQ(control_->TextBoxGetText(name), "2,5 cm");
}

TEST_F(DesktopHostTest, WindowButtonsMaximiseRestoreAndMinimiseTheWindow) {
    auto clickButton = [&](const char* normal, const char* highlight) {
        hover(centre(surface().single(normal)));
        const QPoint at = centre(surface().single(highlight));
        QTest::mouseClick(&canvas(), Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    };
    clickButton("Maxoff", "Maxon");
    EXPECT_TRUE(window_.isMaximized());
    // The maximised window is wider, and the control took its width.
    EXPECT_EQ(surface().width(), float(window_.width() * 15));
    clickButton("Maxoff", "Maxon");
    EXPECT_FALSE(window_.isMaximized());
    EXPECT_EQ(window_.width(), 600);
    clickButton("Minoff", "Minon");
    EXPECT_TRUE(window_.isMinimized());
    EXPECT_EQ(events_, (std::vector<Event>{{"MaxForm", {}}, {"MaxForm", {}}, {"MinForm", {}}}));
}

TEST_F(DesktopHostTest, DraggingTheTitleBarMovesTheWindowByTheDistanceMoved) {
    host::Args place{host::Variant(1500), host::Variant(750)};
    window_.form()->call("Move", place);
    QCoreApplication::processEvents();
    const QPoint start = window_.pos();
    const QPoint at = centre(surface().single("Barra"));
    QTest::mousePress(&canvas(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(&canvas(), at + QPoint(40, 20));
    QTest::mouseRelease(&canvas(), Qt::LeftButton, Qt::NoModifier, at + QPoint(40, 20));
    QCoreApplication::processEvents();
    EXPECT_EQ(window_.pos(), start + QPoint(40, 20));
    EXPECT_EQ(window_.form()->get("Left").toSingle(), 1500 + 600);
    EXPECT_EQ(window_.form()->get("Top").toSingle(), 750 + 300);
}

TEST_F(DesktopHostTest, CloseButtonRaisesCloseFormThenClosesTheWindow) {
    hover(centre(surface().single("Endoff")));
    QTest::mouseClick(&canvas(), Qt::LeftButton, Qt::NoModifier, centre(surface().single("Endon")));
    EXPECT_EQ(events_, (std::vector<Event>{{"CloseForm", {}}}));
    EXPECT_FALSE(window_.isVisible());
    EXPECT_TRUE(window_.form()->unloaded());
}

}  // namespace
}  // namespace corvane::views
