// Building a QMenu from a menu's entries and running it.
#include "views/qt/QtMenuPresenter.h"

#include <QAction>
#include <QMenu>
#include <QString>

#include <vector>

namespace corvane::views {

namespace {

using host::MenuEntryView;

// Fills a QMenu from the entry list, calling itself for each submenu's children, then runs the
// menu modally. Each text entry's command id travels in its action's data, so present reads the
// choice straight from the action that exec returns, at whatever depth it sat.
void addEntries(QMenu& menu, const std::vector<MenuEntryView>& entries) {
    bool first = true;
    for (const MenuEntryView& e : entries) {
        // A column that starts at the first entry of a menu or submenu has nothing above it to be
        // set apart from.
        if (e.newColumn && !first) menu.addSeparator();
        first = false;
        const QString text = QString::fromStdString(e.text);
        switch (e.kind) {
            case MenuEntryView::Kind::Separator:
                menu.addSeparator();
                break;
            case MenuEntryView::Kind::Submenu: {
                // The submenu belongs to the menu and goes with it.
                QMenu* sub = menu.addMenu(text);
                sub->setEnabled(e.enabled());
                addEntries(*sub, e.children);
                break;
            }
            case MenuEntryView::Kind::Text: {
                QAction* action = menu.addAction(text);
                action->setData(e.id);
                action->setEnabled(e.enabled());
                if (e.checked) {
                    action->setCheckable(true);
                    action->setChecked(true);
                }
                if (e.isDefault) {
                    QFont bold = action->font();
                    bold.setBold(true);
                    action->setFont(bold);
                    menu.setDefaultAction(action);
                }
                break;
            }
        }
    }
}

}  // namespace

int32_t QtMenuPresenter::present(const host::MenuView& view) {
    QMenu menu(parent_);
    addEntries(menu, view.entries);
    // The chosen action belongs to the menu on this stack frame, so its id has to be read before
    // returning.
    const QAction* chosen = menu.exec(QPoint(view.x, view.y));
    // exec gives null on dismissal; an action without an id is answered with 0 as well.
    if (!chosen || !chosen->data().isValid()) return 0;
    return chosen->data().toInt();
}

}  // namespace corvane::views
