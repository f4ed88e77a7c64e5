// Keys in the Qt view: Alt and F10 reach the ribbon wherever the keyboard is in its window, the
// window's menu bar keeps Alt for itself, the keys go to the tips while they show and not to the
// widget with the keyboard, a field's key puts the keyboard into its widget, and a press
// elsewhere in the window ends the tips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <string>

#include "chrome/KeyTips.h"
#include "core/DEREdededUriderav.h"
#include "host/InMemoryContainer.h"
#include "host/InMemoryForm.h"
#include "host/TextMetrics.h"
#include "views/qt/FieldWidgets.h"
#include "views/qt/SurfaceWidget.h"

namespace corvane::views {
namespace {

using Mode = chrome::KeyTips::Mode;

// A window with the ribbon on top of a line edit that has the keyboard, as an application's.
class KeyTipsView : public ::testing::Test {
protected:
    explicit KeyTipsView(bool menuBar = false)
        : form_(std::make_shared<host::InMemoryForm>(12000, 9000)),
          container_(form_),
          control_(&container_, host::fixedTextMetrics()) {
        control_.Initialize();
        control_.Show();
        std::string tab = "home", caption = "Home", cat = "edit", catCaption = "Edit", tip;
        host::Flag visible = host::True, dlg = host::False;
        control_.AddTab(tab, caption, visible);
        control_.AddCat(cat, tab, catCaption, dlg, "");
        std::string id = "indent", fieldCaption = "Indent";
        control_.AddTextBox(id, cat, fieldCaption, tip, "txtIndent", 900);
        auto* layout = new QVBoxLayout(&window_);
        if (menuBar) layout->setMenuBar(new QMenuBar(&window_));
        surface_ = new SurfaceWidget(&window_);
        surface_->setSurface(&control_.surface());
        editor_ = new QLineEdit(&window_);
        layout->addWidget(surface_);
        layout->addWidget(editor_);
        window_.show();
        window_.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
        editor_->setFocus();
    }
    ~KeyTipsView() override { surface_->setSurface(nullptr); }

    Mode mode() const { return control_.keyTips().mode(); }

    std::shared_ptr<host::InMemoryForm> form_;
    host::InMemoryContainer container_;
    core::DEREdededUriderav control_;
    QWidget window_;
    SurfaceWidget* surface_ = nullptr;
    QLineEdit* editor_ = nullptr;
};

class KeyTipsViewWithMenuBar : public KeyTipsView {
protected:
    KeyTipsViewWithMenuBar() : KeyTipsView(true) {}
};

TEST_F(KeyTipsView, AltReachesTheRibbonFromAnyWidgetOfItsWindowAndTheKeysGoToTheTips) {
    QTest::keyClick(editor_, Qt::Key_Alt);
    EXPECT_EQ(mode(), Mode::TopTips);
    QTest::keyClick(editor_, Qt::Key_H);
    EXPECT_EQ(mode(), Mode::BodyTips);
    EXPECT_TRUE(editor_->text().isEmpty()) << "the key went to the tips, not to the editor";

    // The text box's key puts the keyboard into its field widget.
    QTest::keyClick(editor_, Qt::Key_I);
    EXPECT_EQ(mode(), Mode::Off);
    const host::ElementArray& boxes = control_.surface().array("txtBox");
    QWidget* field = nullptr;
    for (int k = 0; k <= boxes.ubound(); ++k) {
        if (boxes.exists(k) && boxes[k].visible()) field = surface_->fields()->widgetFor(boxes[k]);
    }
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasFocus());

    // Typing goes on to the widget with the keyboard once the tips are gone.
    QTest::keyClick(field, Qt::Key_Q);
    EXPECT_EQ(static_cast<QLineEdit*>(field)->text(), "q");
}

TEST_F(KeyTipsView, APressElsewhereInTheWindowEndsTheTips) {
    QTest::keyClick(editor_, Qt::Key_F10);
    EXPECT_EQ(mode(), Mode::TopTips);
    QTest::mouseClick(editor_, Qt::LeftButton);
    EXPECT_EQ(mode(), Mode::Off);
}

TEST_F(KeyTipsViewWithMenuBar, AWindowWithAMenuBarKeepsAltButF10StillShowsTheTips) {
    QTest::keyClick(editor_, Qt::Key_Alt);
    EXPECT_EQ(mode(), Mode::Off);
    QTest::keyClick(editor_, Qt::Key_F10);
    EXPECT_EQ(mode(), Mode::TopTips);
}

}  // namespace
}  // namespace corvane::views
