// Native popup menus from the window services' menu descriptions.
#include "views/win/NativeMenuPresenter.h"

#include "host/win/Utf16.h"

namespace corvane::views::win {

HMENU buildNativeMenu(const std::vector<host::MenuEntryView>& entries) {
    HMENU menu = ::CreatePopupMenu();
    if (!menu) return nullptr;
    using Kind = host::MenuEntryView::Kind;
    for (const host::MenuEntryView& e : entries) {
        // The text keeps its '&' marks: the platform shows "&&" as '&' and underlines the key.
        const std::wstring text = host::win::widen(e.text);
        const UINT column = e.newColumn ? MF_MENUBARBREAK : 0;
        bool added = false;
        if (e.kind == Kind::Separator) {
            added = ::AppendMenuW(menu, MF_SEPARATOR | column, 0, nullptr) != FALSE;
        } else if (e.kind == Kind::Submenu) {
            HMENU sub = buildNativeMenu(e.children);
            added = sub && ::AppendMenuW(menu, MF_POPUP | MF_STRING | column,
                                         reinterpret_cast<UINT_PTR>(sub), text.c_str()) != FALSE;
            if (sub && !added) ::DestroyMenu(sub);
        } else {
            const UINT check = e.checked ? MF_CHECKED : MF_UNCHECKED;
            added = ::AppendMenuW(menu, MF_STRING | check | column, UINT_PTR(UINT(e.id)),
                                  text.c_str()) != FALSE;
            if (added && e.isDefault) ::SetMenuDefaultItem(menu, UINT(e.id), FALSE);
        }
        if (!added) continue;
        if (e.kind != Kind::Separator && !e.enabled()) {
            const UINT position = UINT(::GetMenuItemCount(menu) - 1);
            ::EnableMenuItem(menu, position, MF_BYPOSITION | (e.grayed ? MF_GRAYED : MF_DISABLED));
        }
    }
    return menu;
}

int32_t NativeMenuPresenter::present(const host::MenuView& view) {
    if (!::IsWindow(owner_)) return 0;
    HMENU menu = buildNativeMenu(view.entries);
    if (!menu) return 0;
    // The owner must be in front for the menu to close when the user clicks elsewhere; the null
    // message after it lets the menu's own loop end cleanly (the platform's documented pair).
    ::SetForegroundWindow(owner_);
    const UINT flags = UINT(view.flags) | TPM_RETURNCMD;
    const BOOL chosen = ::TrackPopupMenu(menu, flags, view.x, view.y, 0, owner_, nullptr);
    ::PostMessageW(owner_, WM_NULL, 0, 0);
    ::DestroyMenu(menu);
    return int32_t(chosen);
}

}  // namespace corvane::views::win
