// Both ribbon widgets as an assistive tool reads them in the process, through Qt's accessibility
// API: the tree from the application's window down, roles, names, descriptions and states, the
// real field widgets, press actions raising the widgets' signals, and the focus following the
// keyboard.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "corvane/qt/ClassicRibbon.h"
#include "corvane/qt/Ribbon.h"

namespace corvane::qt {
namespace {

// Every interface under the root, depth first, with its depth.
void walk(QAccessibleInterface* iface, int depth,
          const std::function<void(QAccessibleInterface*, int)>& visit) {
    visit(iface, depth);
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        EXPECT_NE(child, nullptr) << "child " << i << " of "
                                  << iface->text(QAccessible::Name).toStdString();
        if (!child) continue;
        EXPECT_EQ(iface->indexOfChild(child), i);
        walk(child, depth + 1, visit);
    }
}

QAccessibleInterface* named(QWidget& top, QAccessible::Role role, const QString& name) {
    QAccessibleInterface* found = nullptr;
    walk(QAccessible::queryAccessibleInterface(&top), 0, [&](QAccessibleInterface* i, int) {
        if (!found && i->role() == role && i->text(QAccessible::Name) == name) found = i;
    });
    return found;
}

void press(QAccessibleInterface* iface) {
    ASSERT_NE(iface, nullptr);
    QAccessibleActionInterface* action = iface->actionInterface();
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    action->doAction(QAccessibleActionInterface::pressAction());
}

class AccessibleRibbon : public ::testing::Test {
protected:
    AccessibleRibbon() {
        window.resize(900, 300);
        auto* layout = new QVBoxLayout(&window);
        ribbon = new Ribbon(&window);
        layout->addWidget(ribbon);
        layout->addStretch();
        ribbon->setCaption("Report - Writer");
        ribbon->addTab("home", "Home");
        ribbon->addTab("insert", "Insert");
        ribbon->addTab("review", "Review");
        ribbon->tabHide("review");
        ribbon->addCat("grpClip", "home", "Clipboard", true, "More clipboard options");
        ribbon->addButton("paste", "grpClip", "paste special", {}, true, "Paste with options",
                          true);
        ribbon->addButtonMenu("paste", "paste_text", "Text only");
        ribbon->addButton("copy", "grpClip", "Copy", {});
        ribbon->addTextBox("find", "grpClip", "Find", "Find text", "txtFind", 1200);
        ribbon->addCat("grpTable", "insert", "Tables");
        ribbon->addButton("table", "grpTable", "Table", {});
        ribbon->refresh();
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    Ribbon* ribbon;
};

TEST_F(AccessibleRibbon, TheTreeShowsTabsCategoriesButtonsAndFieldsWithRolesAndNames) {
    std::vector<std::string> lines;
    QAccessibleInterface* root = named(window, QAccessible::Pane, "Ribbon");
    ASSERT_NE(root, nullptr);
    walk(root, 0, [&](QAccessibleInterface* i, int depth) {
        lines.push_back(std::string(size_t(depth) * 2, ' ') + std::to_string(int(i->role())) + " " +
                        i->text(QAccessible::Name).toStdString());
    });
    auto line = [](int depth, QAccessible::Role role, const char* name) {
        return std::string(size_t(depth) * 2, ' ') + std::to_string(int(role)) + " " + name;
    };
    const std::vector<std::string> expected{
        line(0, QAccessible::Pane, "Ribbon"),
        line(1, QAccessible::Button, "Application menu"),
        line(1, QAccessible::TitleBar, "Report - Writer"),
        line(1, QAccessible::Button, "Minimise"),
        line(1, QAccessible::Button, "Maximise"),
        line(1, QAccessible::Button, "Close"),
        line(1, QAccessible::PageTabList, "Ribbon tabs"),
        line(2, QAccessible::PageTab, "Home"),
        line(2, QAccessible::PageTab, "Insert"),
        line(2, QAccessible::PageTab, "Review"),
        line(1, QAccessible::Pane, "Home"),
        line(2, QAccessible::Grouping, "Clipboard"),
        line(3, QAccessible::Button, "Paste Special"),
        line(3, QAccessible::Button, "Copy"),
        line(3, QAccessible::EditableText, "Find"),
        line(3, QAccessible::Button, "Clipboard options"),
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(AccessibleRibbon, StatesDescriptionsAndTheRealFieldWidget) {
    QAccessibleInterface* home = named(window, QAccessible::PageTab, "Home");
    QAccessibleInterface* insert = named(window, QAccessible::PageTab, "Insert");
    QAccessibleInterface* review = named(window, QAccessible::PageTab, "Review");
    ASSERT_TRUE(home && insert && review);
    // Selected, not just focused, as a tab bar would report it.
    EXPECT_TRUE(home->state().selected);
    EXPECT_FALSE(insert->state().selected);
    EXPECT_TRUE(review->state().disabled);
    EXPECT_TRUE(review->actionInterface()->actionNames().isEmpty());

    QAccessibleInterface* paste = named(window, QAccessible::Button, "Paste Special");
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->state().hasPopup);
    EXPECT_EQ(paste->text(QAccessible::Description), "Paste with options");
    EXPECT_FALSE(named(window, QAccessible::Button, "Copy")->state().hasPopup);
    // Its rectangle is where it is drawn, inside the ribbon on the screen.
    const QRect onScreen(ribbon->mapToGlobal(QPoint(0, 0)), ribbon->size());
    EXPECT_TRUE(onScreen.contains(paste->rect())) << "button at " << paste->rect().x();
    EXPECT_GT(paste->rect().width(), 0);

    QAccessibleInterface* find = named(window, QAccessible::EditableText, "Find");
    ASSERT_NE(find, nullptr);
    EXPECT_NE(qobject_cast<QLineEdit*>(find->object()), nullptr) << "the field is the real widget";
    EXPECT_EQ(find->text(QAccessible::Description), "Find text");
}

TEST_F(AccessibleRibbon, PressActionsRaiseTheSignalsAClickRaises) {
    QSignalSpy buttons(ribbon, &Ribbon::buttonClicked);
    QSignalSpy tabs(ribbon, &Ribbon::tabClicked);
    press(named(window, QAccessible::Button, "Copy"));
    ASSERT_EQ(buttons.count(), 1);
    EXPECT_EQ(buttons[0][0].toString(), "copy");
    EXPECT_EQ(buttons[0][1].toString(), "Copy");

    QAccessibleInterface* copy = named(window, QAccessible::Button, "Copy");
    QAccessibleInterface* insert = named(window, QAccessible::PageTab, "Insert");
    press(insert);
    ASSERT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs[0][0].toString(), "insert");
    // The interface the tool holds follows the tab, and the body is the new tab's.
    EXPECT_TRUE(insert->isValid());
    EXPECT_TRUE(insert->state().selected);
    EXPECT_FALSE(named(window, QAccessible::PageTab, "Home")->state().selected);
    // The buttons of the tab left behind are gone, and the interface held for one says so.
    EXPECT_EQ(named(window, QAccessible::Button, "Copy"), nullptr);
    EXPECT_FALSE(copy->isValid());
    press(named(window, QAccessible::Button, "Table"));
    ASSERT_EQ(buttons.count(), 2);
    EXPECT_EQ(buttons[1][0].toString(), "table");
}

// The focus events themselves reach the bus only where a bridge is on, as in the AT-SPI test.
TEST_F(AccessibleRibbon, TheFocusFollowsTheFocusFrameOfTheKeyboard) {
    // The window's own widget with the keyboard, as in an application.
    auto* notes = new QLineEdit(&window);
    notes->setAccessibleName("Notes");
    window.layout()->addWidget(notes);
    notes->show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    notes->setFocus();
    QAccessibleInterface* root = named(window, QAccessible::Pane, "Ribbon");
    ASSERT_NE(root, nullptr);
    const auto keys = [&](std::initializer_list<Qt::Key> presses) {
        for (Qt::Key k : presses) QTest::keyClick(&window, k);
    };

    EXPECT_TRUE(named(window, QAccessible::PageTab, "Insert")->state().focusable);
    EXPECT_FALSE(named(window, QAccessible::Button, "Close")->state().focusable);
    keys({Qt::Key_Alt, Qt::Key_Right});
    QAccessibleInterface* insert = named(window, QAccessible::PageTab, "Insert");
    EXPECT_EQ(root->focusChild(), insert);
    EXPECT_TRUE(insert->state().focused);
    EXPECT_FALSE(named(window, QAccessible::PageTab, "Home")->state().focused);

    // Down selects the tab and goes into its body; the category knows its focused child too.
    keys({Qt::Key_Down});
    QAccessibleInterface* table = named(window, QAccessible::Button, "Table");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->state().focused);
    EXPECT_EQ(root->focusChild(), table);
    EXPECT_EQ(table->parent()->focusChild(), table);

    // Escape goes back to the tab and then ends keyboard access; the keys never reached the
    // widget with the keyboard, which has it still.
    keys({Qt::Key_Escape, Qt::Key_Escape});
    EXPECT_FALSE(table->state().focused);
    EXPECT_NE(root->focusChild(), table);
    EXPECT_TRUE(notes->hasFocus());
    EXPECT_TRUE(notes->text().isEmpty());
}

TEST(AccessibleClassicRibbon, TheClassicWidgetIsReadAndPressedTheSameWay) {
    QWidget window;
    window.resize(900, 300);
    auto* layout = new QVBoxLayout(&window);
    auto* ribbon = new ClassicRibbon(&window);
    layout->addWidget(ribbon);
    // The classic control takes its pictures from the image list and fails without one.
    ImageList pictures;
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    pictures.add("zoom", picture);
    ribbon->setImageList(pictures);
    ribbon->addTab("home", "Home");
    ribbon->addTab("view", "View");
    ribbon->addCat("grpZoom", "home", "Zoom", true);
    ribbon->addButton("zoom_in", "grpZoom", "Zoom\r\nIn", 1, false, "Make it bigger");
    ribbon->refresh();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_TRUE(named(window, QAccessible::PageTab, "Home")->state().selected);
    EXPECT_NE(named(window, QAccessible::Button, "Zoom options"), nullptr);
    QAccessibleInterface* zoom = named(window, QAccessible::Button, "Zoom In");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->text(QAccessible::Description), "Make it bigger");
    QSignalSpy buttons(ribbon, &ClassicRibbon::buttonClicked);
    press(zoom);
    ASSERT_EQ(buttons.count(), 1);
    EXPECT_EQ(buttons[0][1].toString(), "Zoom\r\nIn");
}

}  // namespace
}  // namespace corvane::qt
