// What a popup menu looks like when it is shown, and the interface that shows it: the Qt view
// opens a real menu, tests and the script runner answer from a script.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::host {

// Platform-style handles: 32-bit, 0 for none.
using WindowHandle = int32_t;
using MenuHandle = int32_t;

struct MenuEntryView {
    enum class Kind { Text, Separator, Submenu };
    Kind kind = Kind::Text;
    int32_t id = 0;    // the command id of a text entry
    std::string text;  // as appended: "&&" shows one '&', a single '&' marks the access key
    bool grayed = false;
    bool disabled = false;
    bool checked = false;
    bool isDefault = false;               // shown in bold; the entry a double click would choose
    bool newColumn = false;               // starts a new column with a divider line
    std::vector<MenuEntryView> children;  // the entries of a submenu

    bool enabled() const { return !grayed && !disabled; }
    // The text as the user sees it.
    std::string caption() const;
};

struct MenuView {
    MenuHandle handle = 0;
    WindowHandle owner = 0;
    int32_t x = 0;  // screen pixels where the menu opens
    int32_t y = 0;
    uint32_t flags = 0;  // the track flags
    std::vector<MenuEntryView> entries;

    // One line: entries separated by ", ", captions quoted ("" for a quote), "-" for a
    // separator, a submenu's entries in braces after its caption, and [default], [checked],
    // [grayed], [disabled], [new column] after an entry that has them.
    std::string describe() const;
};

// Text as a menu shows it: "&&" gives '&', a lone '&' (the access key mark) is dropped.
std::string menuCaption(std::string_view text);

class MenuPresenter {
public:
    virtual ~MenuPresenter() = default;
    // Shows the menu modally and returns the command id chosen, or 0 when it was dismissed.
    virtual int32_t present(const MenuView& menu) = 0;
};

}  // namespace corvane::host
