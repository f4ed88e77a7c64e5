// In-process windows, the update lock and popup menus, with checks on every handle.
#include "host/WindowServices.h"

#include <algorithm>
#ifdef _WIN32
#include <windows.h>
#endif

namespace corvane::host {
namespace {

// The platform's own window-update lock; 0 releases it. Elsewhere there is none to keep in step.
bool platformLock(WindowHandle window) {
#ifdef _WIN32
    return ::LockWindowUpdate(window != 0 ? HWND(LongToHandle(window)) : nullptr) != FALSE;
#else
    (void)window;
    return true;
#endif
}

// Whether id is an enabled text entry of the menu or of a submenu that can be opened.
bool offers(const std::vector<MenuEntryView>& entries, int32_t id) {
    for (const MenuEntryView& e : entries) {
        if (!e.enabled()) continue;
        if (e.kind == MenuEntryView::Kind::Text && e.id == id) return true;
        if (e.kind == MenuEntryView::Kind::Submenu && offers(e.children, id)) return true;
    }
    return false;
}

}  // namespace

WindowServices& WindowServices::shared() {
    static WindowServices services;
    return services;
}

WindowHandle WindowServices::createWindow(ScreenRect rect) {
    // Window and menu handles come from separate ranges, so one is never taken for the other.
    // A platform window may hold a handle of that range: it is skipped.
    WindowHandle h = nextWindow_;
    while (rects_.count(h) != 0) h += 2;
    nextWindow_ = h + 2;
    windows_.insert(windows_.begin(), h);
    rects_[h] = rect;
    return h;
}

bool WindowServices::attachWindow(WindowHandle platformWindow, ScreenRect rect) {
    if (platformWindow == 0) return false;
    auto counted = attached_.find(platformWindow);
    if (counted != attached_.end()) {
        ++counted->second;
        rects_[platformWindow] = rect;
        return true;
    }
    if (rects_.count(platformWindow) != 0) return false;
    attached_[platformWindow] = 1;
    windows_.insert(windows_.begin(), platformWindow);
    rects_[platformWindow] = rect;
    return true;
}

bool WindowServices::destroyWindow(WindowHandle window) {
    auto it = std::find(windows_.begin(), windows_.end(), window);
    if (window == 0 || it == windows_.end()) return false;
    auto counted = attached_.find(window);
    if (counted != attached_.end()) {
        if (--counted->second > 0) return true;
        attached_.erase(counted);
        // The last form of a locked window takes the platform's lock with it.
        if (locked_ == window) platformLock(0);
    }
    windows_.erase(it);
    rects_.erase(window);
    windowPresenters_.erase(window);
    if (locked_ == window) locked_ = 0;
    return true;
}

bool WindowServices::setWindowMenuPresenter(WindowHandle window,
                                            std::shared_ptr<MenuPresenter> presenter) {
    if (!isWindow(window)) return false;
    if (presenter) {
        windowPresenters_[window] = std::move(presenter);
    } else {
        windowPresenters_.erase(window);
    }
    return true;
}

bool WindowServices::isWindow(WindowHandle window) const {
    return window != 0 && rects_.count(window) != 0;
}

bool WindowServices::setWindowRect(WindowHandle window, ScreenRect rect) {
    auto it = rects_.find(window);
    if (it == rects_.end()) return false;
    it->second = rect;
    return true;
}

bool WindowServices::windowRect(WindowHandle window, ScreenRect& out) const {
    auto it = rects_.find(window);
    if (it == rects_.end()) return false;
    out = it->second;
    return true;
}

WindowHandle WindowServices::firstTopLevelWindow() const {
    return windows_.empty() ? 0 : windows_.front();
}

bool WindowServices::lockWindowUpdate(WindowHandle window) {
    if (window == 0) {
        // Whichever window holds the platform's lock, as the platform's own release does.
        platformLock(0);
        locked_ = 0;
        return true;
    }
    if (locked_ != 0 || !isWindow(window)) return false;
    if (isPlatformWindow(window) && !platformLock(window)) return false;
    locked_ = window;
    return true;
}

MenuHandle WindowServices::createPopupMenu() {
    const MenuHandle h = nextMenu_;
    nextMenu_ += 2;
    menus_[h] = Menu{};
    return h;
}

bool WindowServices::holds(MenuHandle menu, MenuHandle other) const {
    // Whether other is menu itself or one of the menus that own it, directly or further up.
    for (MenuHandle m = menu; m != 0;) {
        if (m == other) return true;
        auto it = menus_.find(m);
        m = it == menus_.end() ? 0 : it->second.owner;
    }
    return false;
}

bool WindowServices::appendMenu(MenuHandle menu, uint32_t flags, int32_t idOrSubmenu,
                                std::string_view text) {
    auto it = menus_.find(menu);
    if (it == menus_.end()) return false;
    Item item{MenuEntryView::Kind::Text,
              idOrSubmenu,
              0,
              std::string(text),
              flags & (MenuFlag::Grayed | MenuFlag::Disabled),
              (flags & MenuFlag::Checked) != 0,
              (flags & MenuFlag::NewColumn) != 0};
    if (flags & MenuFlag::Separator) {
        item.kind = MenuEntryView::Kind::Separator;
        item.text.clear();
    } else if (flags & MenuFlag::Popup) {
        auto sub = menus_.find(idOrSubmenu);
        if (sub == menus_.end() || sub->second.owner != 0 || holds(menu, idOrSubmenu)) {
            return false;
        }
        sub->second.owner = menu;
        item.kind = MenuEntryView::Kind::Submenu;
        item.submenu = idOrSubmenu;
        item.id = 0;
    }
    it->second.items.push_back(std::move(item));
    return true;
}

WindowServices::Item* WindowServices::findItem(MenuHandle menu, int32_t item, bool byPosition,
                                               bool deep) {
    auto it = menus_.find(menu);
    if (it == menus_.end()) return nullptr;
    std::vector<Item>& items = it->second.items;
    if (byPosition) {
        return item >= 0 && size_t(item) < items.size() ? &items[size_t(item)] : nullptr;
    }
    for (Item& i : items) {
        // A submenu entry answers to its menu handle, as the platform's entries do.
        if ((i.kind == MenuEntryView::Kind::Text && i.id == item) ||
            (i.kind == MenuEntryView::Kind::Submenu && i.submenu == item)) {
            return &i;
        }
    }
    if (deep) {
        for (Item& i : items) {
            if (i.kind != MenuEntryView::Kind::Submenu) continue;
            if (Item* found = findItem(i.submenu, item, false, true)) return found;
        }
    }
    return nullptr;
}

bool WindowServices::setMenuDefaultItem(MenuHandle menu, int32_t item, bool byPosition) {
    auto it = menus_.find(menu);
    if (it == menus_.end()) return false;
    if (item == -1) {
        it->second.defaultItem = -1;
        return true;
    }
    Item* found = findItem(menu, item, byPosition, false);
    if (!found) return false;
    it->second.defaultItem = int32_t(found - it->second.items.data());
    return true;
}

int32_t WindowServices::enableMenuItem(MenuHandle menu, int32_t item, uint32_t flags) {
    Item* found = findItem(menu, item, (flags & MenuFlag::ByPosition) != 0, true);
    if (!found) return -1;
    const int32_t previous = int32_t(found->state);
    found->state = flags & (MenuFlag::Grayed | MenuFlag::Disabled);
    return previous;
}

void WindowServices::fillEntries(const Menu& menu, std::vector<MenuEntryView>& out) const {
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const Item& item = menu.items[i];
        MenuEntryView e;
        e.kind = item.kind;
        e.id = item.id;
        e.text = item.text;
        e.grayed = (item.state & MenuFlag::Grayed) != 0;
        e.disabled = (item.state & MenuFlag::Disabled) != 0;
        e.checked = item.checked;
        e.isDefault = menu.defaultItem == int32_t(i);
        e.newColumn = item.newColumn;
        if (item.kind == MenuEntryView::Kind::Submenu) {
            auto sub = menus_.find(item.submenu);
            if (sub != menus_.end()) fillEntries(sub->second, e.children);
        }
        out.push_back(std::move(e));
    }
}

std::optional<MenuView> WindowServices::describeMenu(MenuHandle menu) const {
    auto it = menus_.find(menu);
    if (it == menus_.end()) return std::nullopt;
    MenuView view;
    view.handle = menu;
    fillEntries(it->second, view.entries);
    return view;
}

int32_t WindowServices::trackPopupMenu(MenuHandle menu, uint32_t flags, int32_t x, int32_t y,
                                       WindowHandle owner) {
    std::optional<MenuView> view = describeMenu(menu);
    if (!view || !isWindow(owner)) return 0;
    view->owner = owner;
    view->x = x;
    view->y = y;
    view->flags = flags;
    // The owner's own presenter is held while it runs: the host code it runs may destroy the
    // window, and the presenter with it.
    auto own = windowPresenters_.find(owner);
    const std::shared_ptr<MenuPresenter> held =
        own != windowPresenters_.end() ? own->second : nullptr;
    MenuPresenter* presenter = held ? held.get() : presenter_;
    if (!presenter) return 0;
    // The answer is checked against the menu as it was shown: the presenter may run host code
    // that changes or destroys menus before it returns.
    const int32_t chosen = presenter->present(*view);
    return chosen != 0 && offers(view->entries, chosen) ? chosen : 0;
}

bool WindowServices::destroyMenu(MenuHandle menu) {
    auto it = menus_.find(menu);
    if (it == menus_.end()) return false;
    Menu gone = std::move(it->second);
    menus_.erase(it);
    if (gone.owner != 0) {
        auto owner = menus_.find(gone.owner);
        if (owner != menus_.end()) {
            std::vector<Item>& items = owner->second.items;
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i].kind != MenuEntryView::Kind::Submenu || items[i].submenu != menu) {
                    continue;
                }
                items.erase(items.begin() + std::ptrdiff_t(i));
                int32_t& def = owner->second.defaultItem;
                if (def == int32_t(i))
                    def = -1;
                else if (def > int32_t(i))
                    --def;
                break;
            }
        }
    }
    for (const Item& item : gone.items) {
        if (item.kind != MenuEntryView::Kind::Submenu) continue;
        // The submenu's owner is gone already; clear the link so it does not look for it.
        auto sub = menus_.find(item.submenu);
        if (sub != menus_.end()) sub->second.owner = 0;
        destroyMenu(item.submenu);
    }
    return true;
}

int32_t WindowServices::menuItemCount(MenuHandle menu) const {
    auto it = menus_.find(menu);
    return it == menus_.end() ? -1 : int32_t(it->second.items.size());
}

}  // namespace corvane::host
