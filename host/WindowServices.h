// The window functions the controls call: the window-update lock, popup menus tracked through a
// MenuPresenter, the cursor position and the process's top-level windows. Handles behave as the
// platform's do: a bad handle makes a call return false or 0, never crash.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/MenuPresenter.h"

namespace corvane::host {

struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Screen pixels; right and bottom are just outside the rectangle.
struct ScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const ScreenRect&) const = default;
};

// Flags of appendMenu and enableMenuItem, with the platform's values.
struct MenuFlag {
    static constexpr uint32_t Text = 0x0000;
    static constexpr uint32_t Enabled = 0x0000;
    static constexpr uint32_t Grayed = 0x0001;
    static constexpr uint32_t Disabled = 0x0002;
    static constexpr uint32_t Checked = 0x0008;
    static constexpr uint32_t Popup = 0x0010;      // idOrSubmenu is a menu handle
    static constexpr uint32_t NewColumn = 0x0020;  // a new column with a divider line
    static constexpr uint32_t ByPosition = 0x0400;
    static constexpr uint32_t Separator = 0x0800;
};

// Flags of trackPopupMenu, with the platform's values; the command id is always returned.
struct TrackFlag {
    static constexpr uint32_t LeftAlign = 0x0000;
    static constexpr uint32_t TopAlign = 0x0000;
    static constexpr uint32_t RightButton = 0x0002;
    static constexpr uint32_t ReturnCmd = 0x0100;
};

class WindowServices {
public:
    WindowServices() = default;
    WindowServices(const WindowServices&) = delete;
    WindowServices& operator=(const WindowServices&) = delete;

    // The process's window services, which forms register their windows with.
    static WindowServices& shared();

    // ---- Windows. A new window comes in front of the others.
    WindowHandle createWindow(ScreenRect rect = {});
    // Registers a window of the platform under its own handle. Each attach of the same window
    // counts: destroyWindow lets go of one, and the window leaves when the last one goes. False
    // for 0 and for a handle that createWindow gave.
    bool attachWindow(WindowHandle platformWindow, ScreenRect rect = {});
    bool isPlatformWindow(WindowHandle window) const { return attached_.count(window) != 0; }
    bool destroyWindow(WindowHandle window);
    bool isWindow(WindowHandle window) const;
    bool setWindowRect(WindowHandle window, ScreenRect rect);
    bool windowRect(WindowHandle window, ScreenRect& out) const;
    // The frontmost top-level window of the process, or 0 when it has none.
    WindowHandle firstTopLevelWindow() const;

    // ---- Window-update lock: one window at a time. Locking succeeds only for a window while no
    // window is locked; locking 0 releases the lock (and succeeds). On Windows the lock of a
    // platform window is the platform's too, and fails when the platform refuses it (it holds
    // another window); a release releases the platform's lock as well.
    bool lockWindowUpdate(WindowHandle window);
    WindowHandle lockedWindow() const { return locked_; }
    bool isLocked(WindowHandle window) const { return window != 0 && locked_ == window; }

    // ---- Cursor, in screen pixels.
    ScreenPoint cursorPos() const { return cursor_; }
    void setCursorPos(ScreenPoint p) { cursor_ = p; }

    // ---- Popup menus.
    MenuHandle createPopupMenu();
    // Appends a text entry (command id idOrSubmenu), a separator, or with MenuFlag::Popup the
    // menu idOrSubmenu as a submenu, which this menu then owns. A submenu that already has an
    // owner, or that would hold its own owner, is refused.
    bool appendMenu(MenuHandle menu, uint32_t flags, int32_t idOrSubmenu, std::string_view text);
    // Makes the entry with that command id (or at that position) the default one; -1 clears it.
    bool setMenuDefaultItem(MenuHandle menu, int32_t item, bool byPosition = false);
    // Sets an entry enabled, grayed or disabled; by command id it looks into submenus too.
    // Returns the previous state (MenuFlag::Grayed / Disabled bits) or -1 when there is no
    // such entry.
    int32_t enableMenuItem(MenuHandle menu, int32_t item, uint32_t flags);
    // Shows the menu through the presenter and returns the command id chosen, or 0 when it was
    // dismissed, when the menu or the owner window is bad, or when the presenter answers with
    // an id the menu does not offer as an enabled entry.
    int32_t trackPopupMenu(MenuHandle menu, uint32_t flags, int32_t x, int32_t y,
                           WindowHandle owner);
    // Destroys a menu and the submenus it owns. A submenu destroyed on its own leaves its
    // owner's menu.
    bool destroyMenu(MenuHandle menu);
    bool isMenu(MenuHandle menu) const { return menus_.count(menu) != 0; }
    // The number of entries, -1 for a bad handle.
    int32_t menuItemCount(MenuHandle menu) const;
    // Menus that exist now.
    size_t menuCount() const { return menus_.size(); }
    // The menu as trackPopupMenu would show it.
    std::optional<MenuView> describeMenu(MenuHandle menu) const;

    // The presenter menus are shown through; without one every menu is dismissed. Not owned.
    void setMenuPresenter(MenuPresenter* presenter) { presenter_ = presenter; }
    MenuPresenter* menuPresenter() const { return presenter_; }
    // The presenter of the menus a window owns, in place of the one above; held while the window
    // exists (and while it shows a menu), let go of when it is destroyed or given null. False for
    // a window that does not exist.
    bool setWindowMenuPresenter(WindowHandle window, std::shared_ptr<MenuPresenter> presenter);

private:
    struct Item {
        MenuEntryView::Kind kind;
        int32_t id;
        MenuHandle submenu;
        std::string text;
        uint32_t state;  // MenuFlag::Grayed / Disabled
        bool checked;
        bool newColumn;
    };
    struct Menu {
        std::vector<Item> items;
        MenuHandle owner = 0;
        int32_t defaultItem = -1;  // position, -1 for none
    };

    Item* findItem(MenuHandle menu, int32_t item, bool byPosition, bool deep);
    void fillEntries(const Menu& menu, std::vector<MenuEntryView>& out) const;
    bool holds(MenuHandle menu, MenuHandle other) const;

    std::vector<WindowHandle> windows_;  // front to back
    std::map<WindowHandle, ScreenRect> rects_;
    std::map<WindowHandle, int> attached_;  // platform windows and the times they are attached
    WindowHandle nextWindow_ = 0x00010010;
    WindowHandle locked_ = 0;
    ScreenPoint cursor_;
    std::map<MenuHandle, Menu> menus_;
    MenuHandle nextMenu_ = 0x00400010;
    MenuPresenter* presenter_ = nullptr;
    std::map<WindowHandle, std::shared_ptr<MenuPresenter>> windowPresenters_;
};

}  // namespace corvane::host
