// Popup menus for item drop-downs: entries keyed through the thread's shared key table, shown
// through the window services and answered with the chosen key.
#include "chrome/clsMenu.h"

#include <limits>
#include <memory>
#include <vector>

#include "core/StepGuard.h"
#include "host/HostError.h"

namespace corvane::chrome {

namespace {

// Position 0 is the key of "nothing chosen"; entries take positions 1 and up. One table per
// thread, because menus are built and tracked on the thread that owns their windows.
std::vector<std::string>& keyTable() {
    thread_local std::vector<std::string> keys{std::string()};
    return keys;
}

// The window that owns a menu tracked without one: the process's frontmost top-level window.
host::WindowHandle processTopWindow(const host::WindowServices& services) {
    const host::WindowHandle top = services.firstTopLevelWindow();
    if (top == 0) {
        throw host::HostError(-1, "Cannot find top window of current process!", "cMenu.TrackPopup");
    }
    return top;
}

bool given(int32_t argument) {
    return argument != -1;
}

}  // namespace

clsMenu::clsMenu(host::WindowServices& services)
    : services_(services), menu_(services.createPopupMenu()) {}

clsMenu::~clsMenu() {
    // A submenu's native menu went with its parent's; destroying it again could hit a handle
    // the platform has given to another menu since.
    if (!ownedByParent_) services_.destroyMenu(menu_);
}

void clsMenu::Reset() {
    core::step([&] {
        std::vector<std::string>& keys = keyTable();
        keys.assign(1, std::string());
    });
}

void clsMenu::AddMenu(const std::string& menuID, const host::Variant& varItem, host::Flag bDefault,
                      host::Flag bChecked, host::Flag bDisabled, host::Flag bGrayed,
                      host::Flag bNewColumn) {
    // The key takes the next position, which is the entry's command id. Without a position
    // there is no id the menu could return, so nothing is appended.
    int32_t id = 0;
    const bool keyed = core::step([&] {
        std::vector<std::string>& keys = keyTable();
        if (keys.size() - 1 >= size_t(std::numeric_limits<int32_t>::max())) {
            throw host::HostError(host::err::Overflow);
        }
        keys.push_back(menuID);
        id = int32_t(keys.size() - 1);
    });
    if (!keyed) return;

    // The entry itself. Texts stay UTF-8: the window services and their presenters take
    // UTF-8 where the platform took its narrow code page.
    core::step([&] {
        const uint32_t column = bNewColumn != 0 ? host::MenuFlag::NewColumn : 0;
        if (varItem.isString()) {
            const std::string text = varItem.toString();
            if (text == "-") {
                services_.appendMenu(menu_, host::MenuFlag::Separator, id, "");
            } else {
                const uint32_t check = bChecked != 0 ? host::MenuFlag::Checked : 0;
                services_.appendMenu(menu_, host::MenuFlag::Text | check | column, id, text);
            }
        } else if (std::shared_ptr<clsMenu> sub = varItem.as<clsMenu>()) {
            if (services_.appendMenu(menu_, host::MenuFlag::Popup | column, sub->handle(),
                                     sub->Caption())) {
                sub->ownedByParent_ = true;
            }
        }
    });

    // The entry's states, in this order, so that a disable replaces a gray.
    if (bDefault != 0) core::step([&] { services_.setMenuDefaultItem(menu_, id); });
    if (bGrayed != 0) {
        core::step([&] { services_.enableMenuItem(menu_, id, host::MenuFlag::Grayed); });
    }
    if (bDisabled != 0) {
        core::step([&] { services_.enableMenuItem(menu_, id, host::MenuFlag::Disabled); });
    }
}

int32_t clsMenu::MenuCount() const {
    return int32_t(keyTable().size() - 1);
}

std::string clsMenu::TrackMenu(int32_t hwnd, int32_t PopX, int32_t PopY,
                               int32_t hWndOfBeneathControl) {
    // The owner. A process without a top-level window leaves the menu without one, which the
    // window services refuse to show, so the menu counts as dismissed.
    host::WindowHandle owner = 0;
    core::step([&] { owner = given(hwnd) && hwnd != 0 ? hwnd : processTopWindow(services_); });

    // Where the menu opens: at the pointer, or just below the given window, aligned with its
    // left edge. A window the services do not know has an empty rectangle.
    host::ScreenPoint at;
    core::step([&] {
        if (!given(hWndOfBeneathControl)) {
            at = services_.cursorPos();
            if (given(PopX)) at.x = PopX;
            if (given(PopY)) at.y = PopY;
        } else {
            host::ScreenRect rect;
            services_.windowRect(hWndOfBeneathControl, rect);
            at = {rect.left, rect.bottom};
        }
    });

    // Shown modally. The host may build another menu while this one is open, which resets
    // the shared table, so the keys are read from the table as it was when the menu opened.
    const std::vector<std::string> keys = keyTable();
    int32_t chosen = 0;
    core::step([&] {
        chosen = services_.trackPopupMenu(
            menu_,
            host::TrackFlag::LeftAlign | host::TrackFlag::TopAlign | host::TrackFlag::ReturnCmd,
            at.x, at.y, owner);
    });

    // The key of the chosen position; position 0, a dismissal, holds "".
    std::string key;
    core::step([&] {
        if (chosen > 0 && size_t(chosen) < keys.size()) key = keys[size_t(chosen)];
    });
    return key;
}

}  // namespace corvane::chrome
