// Field elements as live widgets on the offscreen platform: made on load, gone on unload, kept
// in step with the scene, and the user's typing, picking and calendar choice reported back.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTableView>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

#include "host/Dates.h"
#include "host/Surface.h"
#include "views/qt/PngRenderer.h"
#include "views/qt/SurfaceWidget.h"

namespace corvane::views {
namespace {

using host::ElementKind;
using host::ElementProps;
using host::FieldEventKind;

constexpr float tw(double px) {
    return float(px * 15);
}

ElementProps box(double x, double y, double w, double h) {
    ElementProps p;
    p.left = tw(x);
    p.top = tw(y);
    p.width = tw(w);
    p.height = tw(h);
    return p;
}

// One array of each field kind and a hidden store list, as the main control has them, in a
// shown widget; every field action is recorded.
class FieldWidgetsTest : public ::testing::Test {
protected:
    FieldWidgetsTest() : surface_("Fields", tw(400), tw(100)) {
        surface_.addArray("txtBox", ElementKind::TextBox, box(10, 10, 100, 21));
        surface_.addArray("cboBox", ElementKind::ComboBox, box(120, 10, 100, 21));
        surface_.addArray("datePick", ElementKind::DatePicker, box(230, 10, 110, 21));
        surface_.addArray("progBar", ElementKind::ProgressBar, box(10, 50, 100, 15));
        surface_.addSingle("cboMaster", ElementKind::List, [] {
            ElementProps p = box(0, 0, 10, 10);
            p.visible = false;
            return p;
        }());
        for (const char* name : {"txtBox", "cboBox", "datePick"}) {
            surface_.onField(name, [this, name](int16_t index, FieldEventKind kind) {
                got_.emplace_back(name + std::string(":") + std::to_string(index), kind);
            });
        }
        widget_.setSurface(&surface_);
        widget_.resize(400, 100);
        widget_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget_));
    }
    ~FieldWidgetsTest() override { widget_.setSurface(nullptr); }

    template <class W>
    W* widgetOf(const std::string& array, int index) {
        return qobject_cast<W*>(widget_.fields()->widgetFor(surface_.array(array)[index]));
    }

    host::Surface surface_;
    SurfaceWidget widget_;
    std::vector<std::pair<std::string, FieldEventKind>> got_;
};

TEST_F(FieldWidgetsTest, WidgetsComeWithLoadsAndGoWithUnloads) {
    // The shown design members of the four field arrays; the store list gets none.
    EXPECT_EQ(widget_.fields()->count(), 4u);
    ASSERT_NE(widgetOf<QLineEdit>("txtBox", 0), nullptr);
    ASSERT_NE(widgetOf<QComboBox>("cboBox", 0), nullptr);
    ASSERT_NE(widgetOf<QDateEdit>("datePick", 0), nullptr);
    ASSERT_NE(widgetOf<QProgressBar>("progBar", 0), nullptr);
    EXPECT_TRUE(widgetOf<QDateEdit>("datePick", 0)->calendarPopup());

    // Loaded members start hidden, and get their widget when they first show.
    host::Element& member = surface_.array("cboBox").load(3);
    member.setLeft(tw(200));
    EXPECT_EQ(widgetOf<QComboBox>("cboBox", 3), nullptr);
    member.setTop(tw(60));
    member.setVisible(true);
    QPointer<QComboBox> combo = widgetOf<QComboBox>("cboBox", 3);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->parentWidget(), &widget_);
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->geometry(), QRect(200, 60, 100, 21));
    member.setVisible(false);
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(widgetOf<QComboBox>("cboBox", 3), combo);
    EXPECT_EQ(widget_.fields()->count(), 5u);

    member.setVisible(true);
    surface_.array("cboBox").unload(3);
    EXPECT_EQ(widget_.fields()->count(), 4u);
    EXPECT_FALSE(combo->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(combo);
}

TEST_F(FieldWidgetsTest, WidgetsFollowTheScene) {
    host::Element& txt = surface_.array("txtBox")[0];
    host::Element& cbo = surface_.array("cboBox")[0];
    host::Element& date = surface_.array("datePick")[0];
    host::Element& prog = surface_.array("progBar")[0];
    txt.setText("0 cm");
    txt.setToolTip("Left indent");
    cbo.addItem("Tahoma");
    cbo.addItem("Verdana");
    cbo.setText("Verdana");
    prog.setMax(200);
    prog.setValue(40);
    date.setDate(host::makeDate(2024, 3, 15));
    date.setCustomFormat("dd/mm/yyyy");
    date.setFormat(3);

    auto* edit = widgetOf<QLineEdit>("txtBox", 0);
    EXPECT_EQ(edit->text(), "0 cm");
    EXPECT_EQ(edit->toolTip(), "Left indent");
    // Tahoma 8.25 points at 96 dpi is 11 pixels.
    EXPECT_EQ(edit->font().pixelSize(), 11);

    auto* combo = widgetOf<QComboBox>("cboBox", 0);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "Verdana");
    EXPECT_EQ(combo->currentIndex(), 1);
    // A text that is no entry still shows.
    cbo.setText("Arial");
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->placeholderText(), "Arial");
    cbo.removeItem(0);
    EXPECT_EQ(combo->count(), 1);

    auto* bar = widgetOf<QProgressBar>("progBar", 0);
    EXPECT_EQ(bar->maximum(), 200);
    EXPECT_EQ(bar->value(), 40);

    auto* picker = widgetOf<QDateEdit>("datePick", 0);
    EXPECT_EQ(picker->date(), QDate(2024, 3, 15));
    EXPECT_EQ(picker->text(), "15/03/2024");

    // None of this was the user's doing.
    EXPECT_TRUE(got_.empty());
}

TEST_F(FieldWidgetsTest, TypingInATextBoxSetsTheSceneText) {
    auto* edit = widgetOf<QLineEdit>("txtBox", 0);
    QTest::keyClicks(edit, "Hi");
    EXPECT_EQ(surface_.array("txtBox")[0].text(), "Hi");
    const std::vector<std::pair<std::string, FieldEventKind>> twoChanges = {
        {"txtBox:0", FieldEventKind::Change}, {"txtBox:0", FieldEventKind::Change}};
    EXPECT_EQ(got_, twoChanges);

    // A text the scene sets shows without being reported as typed.
    surface_.array("txtBox")[0].setText("From the host");
    EXPECT_EQ(edit->text(), "From the host");
    EXPECT_EQ(got_.size(), 2u);
}

TEST_F(FieldWidgetsTest, PickingAComboEntryReportsThePick) {
    host::Element& cbo = surface_.array("cboBox")[0];
    for (const char* entry : {"8", "10", "12"}) cbo.addItem(entry);
    cbo.setText("8");
    auto* combo = widgetOf<QComboBox>("cboBox", 0);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(cbo.text(), "10");
    ASSERT_EQ(got_.size(), 1u);
    EXPECT_EQ(got_[0], std::make_pair(std::string("cboBox:0"), FieldEventKind::Click));
}

TEST_F(FieldWidgetsTest, CalendarChoiceIsACloseUpAndTypedDatesOnlySetTheValue) {
    host::Element& date = surface_.array("datePick")[0];
    date.setDate(host::makeDate(2024, 3, 15));
    auto* picker = widgetOf<QDateEdit>("datePick", 0);

    // The year section of yyyy-MM-dd has the focus first; Up steps it.
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(host::isoDate(date.date()), "2025-03-15");
    EXPECT_TRUE(got_.empty());

    QCalendarWidget* calendar = picker->calendarWidget();
    calendar->setSelectedDate(QDate(2025, 4, 2));
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(host::isoDate(date.date()), "2025-04-02");
    ASSERT_EQ(got_.size(), 1u);
    EXPECT_EQ(got_[0], std::make_pair(std::string("datePick:0"), FieldEventKind::CloseUp));
}

// The main control rebuilds its items from a field's handler, unloading the member whose widget
// is reporting and loading it again under the same index.
TEST_F(FieldWidgetsTest, HandlerThatUnloadsItsOwnFieldIsServedOnce) {
    host::ElementArray& boxes = surface_.array("cboBox");
    host::Element& first = boxes.load(1);
    first.addItem("a");
    first.addItem("b");
    first.setVisible(true);
    int picks = 0;
    surface_.onField("cboBox", [&](int16_t index, FieldEventKind) {
        ++picks;
        boxes.unload(index);
        host::Element& again = boxes.load(index);
        again.addItem("a");
        again.setVisible(true);
    });
    QPointer<QComboBox> old = widgetOf<QComboBox>("cboBox", 1);
    QTest::keyClick(old, Qt::Key_Down);
    EXPECT_EQ(picks, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(old);
    auto* fresh = widgetOf<QComboBox>("cboBox", 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->count(), 1);
    EXPECT_TRUE(fresh->isVisible());
}

// A user's action on a field whose element a layout put off is about to take away goes nowhere:
// the layout is made first, as it would have been before the user could see the field.
TEST_F(FieldWidgetsTest, InputToAFieldAWaitingLayoutTakesAwayGoesNowhere) {
    host::ElementArray& boxes = surface_.array("txtBox");
    boxes.load(1).setVisible(true);
    QPointer<QLineEdit> edit = widgetOf<QLineEdit>("txtBox", 1);
    ASSERT_NE(edit, nullptr);
    surface_.setDeferring(true);
    surface_.setDeferredUpdate([&] { boxes.unload(1); });
    ASSERT_TRUE(surface_.deferUpdate());
    QTest::keyClicks(edit, "x");
    EXPECT_FALSE(surface_.updatePending());
    EXPECT_FALSE(boxes.exists(1));
    EXPECT_TRUE(got_.empty());
    surface_.dropDeferredUpdate();
}

}  // namespace
}  // namespace corvane::views

namespace corvane::views {
namespace {

// The window shows a progress bar as its PNG does: the live widget paints the same pixels as the
// renderer, at no value, part way and full.
TEST_F(FieldWidgetsTest, LiveProgressBarDrawsAsTheRendererDoes) {
    host::Element& bar = surface_.array("progBar")[0];
    bar.setMax(10);
    for (float value : {0.0f, 3.0f, 10.0f}) {
        SCOPED_TRACE(value);
        bar.setValue(value);
        auto* live = widgetOf<QProgressBar>("progBar", 0);
        ASSERT_NE(live, nullptr);
        const QImage shown = live->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage rendered = renderSurface(surface_)
                                    .copy(SurfacePainter::pixelRect(bar))
                                    .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), rendered.size());
        EXPECT_EQ(shown, rendered);
    }
}

// A surface that goes while the widget shows it takes its field widgets along; the widget shows
// nothing and paints without it.
TEST(SurfaceGone, WidgetLetsGoOfASurfaceDestroyedUnderIt) {
    SurfaceWidget widget;
    QPointer<QWidget> field;
    {
        host::Surface surface("Gone", tw(300), tw(60));
        surface.addArray("txtBox", ElementKind::TextBox, box(10, 10, 100, 21));
        widget.setSurface(&surface);
        widget.resize(300, 60);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        field = widget.fields()->widgetFor(surface.array("txtBox")[0]);
        ASSERT_NE(field, nullptr);
    }
    EXPECT_EQ(widget.surface(), nullptr);
    EXPECT_EQ(widget.fields(), nullptr);
    widget.repaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(field.isNull() || !field->isVisible());
}

}  // namespace
}  // namespace corvane::views
