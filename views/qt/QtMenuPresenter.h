// Shows the popup menus the controls track as real QMenus, opened where the menu asks (the
// pointer, in screen pixels) and run modally until the user chooses or dismisses.
#pragma once

#include <QPointer>
#include <QWidget>

#include "host/MenuPresenter.h"

namespace corvane::views {

// Entries keep their text as appended: "&" marks the access key and "&&" shows one, as in Qt.
// Grayed and disabled entries cannot be chosen, checked ones carry a check mark, the default
// entry is bold, and submenus open to the side. Qt menus have a single column, so an entry
// that starts a new column comes after a separator instead.
class QtMenuPresenter : public host::MenuPresenter {
public:
    // The parent, when given, lends the menus its style and screen.
    explicit QtMenuPresenter(QWidget* parent = nullptr) : parent_(parent) {}

    // The command id of the entry chosen, or 0 when the menu was dismissed.
    int32_t present(const host::MenuView& menu) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace corvane::views
