// Popup menus of the window services shown as the platform's own: the menu is built with
// CreatePopupMenu and AppendMenu, its default and disabled entries set with SetMenuDefaultItem and
// EnableMenuItem, tracked modally with TrackPopupMenu for a real owner window, then destroyed.
#pragma once

#include <windows.h>

#include "host/MenuPresenter.h"

namespace corvane::views::win {

class NativeMenuPresenter : public host::MenuPresenter {
public:
    // The window that owns the menus while they are tracked (and gets their WM_ENTERIDLE).
    explicit NativeMenuPresenter(HWND owner) : owner_(owner) {}

    // The command id chosen, 0 when the menu was dismissed or could not be made or shown.
    int32_t present(const host::MenuView& menu) override;

private:
    HWND owner_;
};

// The native menu for the entries, with its submenus; null when the system makes none. The
// caller destroys it (its submenus go with it).
HMENU buildNativeMenu(const std::vector<host::MenuEntryView>& entries);

}  // namespace corvane::views::win
