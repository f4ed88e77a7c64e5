// The popup menu the ribbon opens under an item: one object per menu or submenu, on top of the
// window services' popup menus, with one key table per thread that maps command ids to keys.
#pragma once

#include <cstdint>
#include <string>

#include "host/Object.h"
#include "host/Variant.h"
#include "host/WindowServices.h"

namespace corvane::chrome {

// Every entry added with AddMenu, to any menu object of the thread, takes the next position of
// the shared key table, and that position is its command id: the entries of a submenu never
// clash with those of its parent, and the id a tracked menu returns gives the chosen key back.
// The object is a host::Object so that it can be handed to AddMenu as a submenu in a Variant.
class clsMenu : public host::Object {
public:
    // Creates the native popup menu, which lives until the object is destroyed.
    explicit clsMenu(host::WindowServices& services = host::WindowServices::shared());
    clsMenu(const clsMenu&) = delete;
    clsMenu& operator=(const clsMenu&) = delete;
    // Destroys the native menu unless a parent owns it: a parent's takes its submenus with it,
    // so each native menu goes exactly once.
    ~clsMenu() override;

    // The text this menu shows under when it is added to another menu as a submenu.
    const std::string& Caption() const { return caption_; }
    void Caption(std::string value) { caption_ = std::move(value); }
    host::MenuHandle handle() const { return menu_; }

    // Empties the thread's key table: no entries, position 0 holds the empty key.
    void Reset();
    // Appends an entry under the next key position. varItem "-" is a separator line, any other
    // string a text entry, a clsMenu object a submenu shown under its Caption; anything else
    // appends nothing but still takes the position. The flags are tested for non-zero; a
    // disable given with a gray replaces it.
    void AddMenu(const std::string& menuID, const host::Variant& varItem,
                 host::Flag bDefault = host::False, host::Flag bChecked = host::False,
                 host::Flag bDisabled = host::False, host::Flag bGrayed = host::False,
                 host::Flag bNewColumn = host::False);
    // The number of entries in the thread's key table.
    int32_t MenuCount() const;
    // Shows the menu modally and returns the chosen entry's key, "" when it was dismissed. -1
    // means an argument is not given: without an owner the process's first top-level window
    // owns the menu; without a window to open beneath, it opens at the mouse pointer, with
    // PopX or PopY replacing the pointer's coordinate where given.
    std::string TrackMenu(int32_t hwnd = -1, int32_t PopX = -1, int32_t PopY = -1,
                          int32_t hWndOfBeneathControl = -1);

    std::string typeName() const override { return "clsMenu"; }

private:
    host::WindowServices& services_;
    host::MenuHandle menu_ = 0;
    std::string caption_;
    // Set once a parent menu owns the native menu: the platform destroys it together with the
    // parent's, so the submenu shows as long as its parent, whenever this object goes.
    bool ownedByParent_ = false;
};

}  // namespace corvane::chrome
