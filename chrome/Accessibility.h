// The accessibility model of a ribbon: a tree of nodes with role, name, description, states,
// rectangle and press action, built from a control's state and its scene, for a view to hand to
// the platform's assistive technologies. Toolkit-free; both controls share it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::host {
class Surface;
}
namespace corvane::core {
class DEREdededUriderav;
}
namespace corvane::classic {
class VERIrazarUravuduz;
}

namespace corvane::chrome {

struct KeyTarget;

enum class AccessibleRole {
    Ribbon,       // the control itself
    PushButton,   // items, the application button, quick-access and window buttons, launchers
    ToolBar,      // the quick-access bar
    TitleBar,     // the caption of the host window
    PageTabList,  // the tab strip
    PageTab,      // one tab
    Panel,        // the body: the categories of the active tab
    Grouping,     // one category
    EditableText,
    ComboBox,
    DateEdit,
    ProgressBar,
};

struct AccessibleStates {
    bool selected = false;     // the active tab
    bool unavailable = false;  // a tab that cannot be clicked
    bool hasPopup = false;     // a button that opens a menu
    bool focusable = false;    // the focus frame of keyboard access can reach it
    bool focused = false;      // the focus frame is on it
};

// Twips on the control's surface.
struct AccessibleRect {
    float left = 0, top = 0, width = 0, height = 0;
};

// One member of an element array, or a single element when index is -1.
struct ElementRef {
    std::string name;
    int16_t index = -1;
};

struct AccessibleNode {
    // Stable across rebuilds while the thing it stands for keeps its place: "tab/2", "item/7".
    std::string key;
    AccessibleRole role = AccessibleRole::Ribbon;
    std::string name;
    std::string description;
    // The text a label item shows under its caption, on one line.
    std::string value;
    AccessibleStates states;
    AccessibleRect rect;
    // The element that takes the click, and where the pointer first goes so that it shows (a
    // highlight picture appears only while the pointer is on the picture under it).
    std::optional<ElementRef> clickTarget;
    std::vector<ElementRef> approach;
    // The field element of a field item; a view offers its real widget instead of the node.
    std::optional<ElementRef> field;
    std::vector<AccessibleNode> children;

    bool pressable() const { return clickTarget.has_value(); }
};

// What the scene does not show of a control: which tab is active, which items open a menu,
// the quick-access captions and whether the host window is maximised.
struct RibbonFacts {
    std::vector<std::string> tabIds;  // by tab index
    std::string activeTabId;
    std::vector<std::string> topButtonCaptions;  // by top-button index
    std::string caption;
    bool maximised = false;
    std::function<bool(std::string_view itemId)> hasMenu;
    // Whether the control has keyboard access, and the key of the node its focus frame is on
    // ("" while there is no frame).
    bool keyboard = false;
    std::string focusedKey;
};

RibbonFacts ribbonFacts(const core::DEREdededUriderav& control);
RibbonFacts ribbonFacts(const classic::VERIrazarUravuduz& control);

// The tree of what the surface shows now: the application button, the quick-access bar, the
// title, the window buttons, the tab strip and the body with its categories, their items and
// launchers, in reading order. Hidden things are left out; a tab whose hit area is hidden stays,
// unavailable.
AccessibleNode accessibleTree(host::Surface& surface, const RibbonFacts& facts);
AccessibleNode accessibleTree(core::DEREdededUriderav& control);
AccessibleNode accessibleTree(classic::VERIrazarUravuduz& control);

// Does what a click on the node does: moves the pointer over the approach and onto the node's
// target, then presses and releases the left button there. False, with no press made, when the
// node has no target or the target does not come under the pointer. The click may end the
// control (the close button unloads its form), so nothing of the surface is read after it.
bool pressAccessible(host::Surface& surface, const AccessibleNode& node);

// The node with the key, depth first, or null.
const AccessibleNode* findAccessible(const AccessibleNode& root, std::string_view key);

// The key of the node that stands for a target of keyboard access: "tab/2", "item/7"; "" for
// none.
std::string accessibleKey(const KeyTarget& target);

// A caption on one line: each line break becomes a space.
std::string oneLineName(std::string_view text);

}  // namespace corvane::chrome
