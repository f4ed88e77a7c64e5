// Menus shown as QMenus and driven with keys the way a user would, from an event posted before
// the menu runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <functional>
#include <vector>

#include "host/MenuPresenter.h"
#include "views/qt/QtMenuPresenter.h"

namespace corvane::views {
namespace {

using host::MenuEntryView;

MenuEntryView text(int32_t id, const char* caption) {
    MenuEntryView e;
    e.id = id;
    e.text = caption;
    return e;
}

// &Open (default, checked), -, Grayed, More {Alpha, Beta}, &Close
host::MenuView sampleMenu() {
    host::MenuView menu;
    menu.x = 120;
    menu.y = 80;
    MenuEntryView open = text(10, "&Open");
    open.isDefault = true;
    open.checked = true;
    MenuEntryView separator;
    separator.kind = MenuEntryView::Kind::Separator;
    MenuEntryView grayed = text(20, "Grayed");
    grayed.grayed = true;
    MenuEntryView more;
    more.kind = MenuEntryView::Kind::Submenu;
    more.text = "More";
    more.children = {text(31, "Alpha"), text(32, "Beta")};
    menu.entries = {open, separator, grayed, more, text(40, "&Close")};
    return menu;
}

// Runs before the menu's modal loop handles anything: gets the open popup, whichever is in
// front at each step (a submenu once it opened), and acts on it.
void whenMenuOpens(std::function<void(QMenu&)> act) {
    QMetaObject::invokeMethod(
        qApp,
        [act] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                ADD_FAILURE() << "no menu is open";
                return;
            }
            act(*menu);
        },
        Qt::QueuedConnection);
}

void pressKeys(const std::vector<Qt::Key>& keys) {
    for (Qt::Key key : keys) QTest::keyClick(QApplication::activePopupWidget(), key);
}

TEST(QtMenuPresenter, KeysChooseEntriesAndTheirIdsComeBack) {
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;
        int32_t id;
    };
    // The first key selects the first entry that can be chosen; the grayed one is skipped.
    const Case cases[] = {
        {"first entry", {Qt::Key_Down, Qt::Key_Return}, 10},
        {"access key", {Qt::Key_C}, 40},
        {"into the submenu",
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return},
         32},
        {"dismissed", {Qt::Key_Escape}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtMenuPresenter presenter;
        whenMenuOpens([keys = c.keys](QMenu&) { pressKeys(keys); });
        EXPECT_EQ(presenter.present(sampleMenu()), c.id);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST(QtMenuPresenter, MenuShowsTheEntriesAtTheAskedPoint) {
    QtMenuPresenter presenter;
    whenMenuOpens([](QMenu& menu) {
        EXPECT_EQ(menu.pos(), QPoint(120, 80));
        const QList<QAction*> actions = menu.actions();
        ASSERT_EQ(actions.size(), 5);
        EXPECT_EQ(actions[0]->text(), "&Open");
        EXPECT_TRUE(actions[0]->isChecked());
        EXPECT_TRUE(actions[0]->font().bold());
        EXPECT_EQ(menu.defaultAction(), actions[0]);
        EXPECT_TRUE(actions[1]->isSeparator());
        EXPECT_FALSE(actions[2]->isEnabled());
        ASSERT_NE(actions[3]->menu(), nullptr);
        EXPECT_EQ(actions[3]->menu()->actions().size(), 2);
        menu.close();
    });
    EXPECT_EQ(presenter.present(sampleMenu()), 0);
}

}  // namespace
}  // namespace corvane::views
