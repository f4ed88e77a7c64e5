// The accessibility model: each node is read from the element that shows it (its hit area gives
// the rectangle and takes the press) and from the few facts of the control's state that no
// element holds.
//
// Sections: scene helpers; the facts of each control; the parts of the tree; pressing.
#include "chrome/Accessibility.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "chrome/KeyTargets.h"
#include "chrome/KeyTips.h"
#include "classic/VERIrazarUravuduz.h"
#include "core/DEREdededUriderav.h"
#include "core/TextRules.h"
#include "host/HostError.h"
#include "host/ShownText.h"
#include "host/Surface.h"

namespace corvane::chrome {

namespace {

using host::Element;
using host::Surface;

// ---- Scene helpers -------------------------------------------------------------------------

// The element, when it is loaded; null for a name the surface does not have.
Element* find(Surface& s, const ElementRef& ref) {
    if (ref.index < 0) return s.hasSingle(ref.name) ? &s.single(ref.name) : nullptr;
    if (!s.hasArray(ref.name)) return nullptr;
    host::ElementArray& a = s.array(ref.name);
    return a.exists(ref.index) ? &a[ref.index] : nullptr;
}

Element* find(Surface& s, std::string_view name, int index = -1) {
    return find(s, ElementRef{std::string(name), int16_t(index)});
}

bool shown(Surface& s, std::string_view name, int index = -1) {
    const Element* e = find(s, name, index);
    return e && e->visible();
}

int16_t upperBound(Surface& s, std::string_view name) {
    return s.hasArray(name) ? s.array(name).ubound() : int16_t(-1);
}

AccessibleRect rectOf(const Element& e) {
    return {e.left(), e.top(), e.width(), e.height()};
}

AccessibleRect centreOf(const AccessibleRect& r) {
    return {r.left + r.width / 2, r.top + r.height / 2, 0, 0};
}

// The smallest rectangle holding the children's; none for a node without children.
AccessibleRect unionOf(const std::vector<AccessibleNode>& nodes) {
    if (nodes.empty()) return {};
    float left = nodes.front().rect.left, top = nodes.front().rect.top;
    float right = left + nodes.front().rect.width, bottom = top + nodes.front().rect.height;
    for (const AccessibleNode& n : nodes) {
        left = std::min(left, n.rect.left);
        top = std::min(top, n.rect.top);
        right = std::max(right, n.rect.left + n.rect.width);
        bottom = std::max(bottom, n.rect.top + n.rect.height);
    }
    return {left, top, right - left, bottom - top};
}

std::string trimmed(std::string text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The name of a node whose text a label shows: what the label draws, on one line.
std::string shownName(std::string_view caption) {
    return oneLineName(host::shownText(caption).text);
}

AccessibleNode button(std::string key, std::string name, const Element& hit) {
    AccessibleNode n;
    n.key = std::move(key);
    n.role = AccessibleRole::PushButton;
    n.name = std::move(name);
    n.description = hit.toolTip();
    n.rect = rectOf(hit);
    return n;
}

// ---- The parts of the tree -----------------------------------------------------------------

std::optional<AccessibleNode> applicationButton(Surface& s) {
    const Element* hit = find(s, "ButtonRibbon");
    if (!hit || !hit->visible()) return std::nullopt;
    AccessibleNode n = button("app", "Application menu", *hit);
    n.clickTarget = ElementRef{"ButtonRibbon"};
    return n;
}

AccessibleNode quickAccessBar(Surface& s, const RibbonFacts& facts) {
    AccessibleNode bar;
    bar.key = "quickaccess";
    bar.role = AccessibleRole::ToolBar;
    bar.name = "Quick access";
    const int16_t top = upperBound(s, "TBMouse");
    for (int16_t k = 0; k <= top; ++k) {
        const Element* hit = find(s, "TBMouse", k);
        if (!hit || !hit->visible() || size_t(k) >= facts.topButtonCaptions.size()) continue;
        AccessibleNode n = button("top/" + std::to_string(k),
                                  oneLineName(facts.topButtonCaptions[size_t(k)]), *hit);
        n.clickTarget = ElementRef{"TBMouse", k};
        bar.children.push_back(std::move(n));
    }
    // The custom-menu button's highlight takes the click and shows only under the pointer.
    if (const Element* custom = find(s, "RibbonTopCustom"); custom && custom->visible()) {
        AccessibleNode n = button("custom", "Customise quick access", *custom);
        n.clickTarget = ElementRef{"RibbonTopCustom_over"};
        n.approach.push_back(ElementRef{"RibbonTopCustom"});
        bar.children.push_back(std::move(n));
    }
    bar.rect = unionOf(bar.children);
    return bar;
}

std::optional<AccessibleNode> titleBar(Surface& s, const RibbonFacts& facts) {
    const Element* bar = find(s, "Barra");
    if (!bar || !bar->visible() || facts.caption.empty()) return std::nullopt;
    AccessibleNode n;
    n.key = "title";
    n.role = AccessibleRole::TitleBar;
    n.name = shownName(facts.caption);
    n.rect = rectOf(*bar);
    return n;
}

// Each highlight picture lies over its normal picture and takes the click; it shows while the
// pointer is on the normal one.
std::vector<AccessibleNode> windowButtons(Surface& s, const RibbonFacts& facts) {
    struct WindowButton {
        const char* key;
        const char* normal;
        const char* highlight;
        const char* name;
    };
    const WindowButton buttons[] = {
        {"min", "Minoff", "Minon", "Minimise"},
        {"max", "Maxoff", "Maxon", facts.maximised ? "Restore" : "Maximise"},
        {"close", "Endoff", "Endon", "Close"}};
    std::vector<AccessibleNode> nodes;
    for (const WindowButton& b : buttons) {
        const Element* normal = find(s, b.normal);
        if (!normal || !normal->visible()) continue;
        AccessibleNode n = button(b.key, b.name, *normal);
        n.description.clear();
        n.clickTarget = ElementRef{b.highlight};
        n.approach.push_back(ElementRef{b.normal});
        nodes.push_back(std::move(n));
    }
    return nodes;
}

// The active tab is the first whose identifier is the active one, else the first that is the
// same ignoring case, as a lookup by identifier finds it.
int activeTab(const RibbonFacts& facts) {
    const auto& ids = facts.tabIds;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == facts.activeTabId) return int(i);
    }
    const std::string wanted = core::lowerCase(facts.activeTabId);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (core::lowerCase(ids[i]) == wanted) return int(i);
    }
    return -1;
}

AccessibleNode tabStrip(Surface& s, const RibbonFacts& facts, int active) {
    AccessibleNode strip;
    strip.key = "tabs";
    strip.role = AccessibleRole::PageTabList;
    strip.name = "Ribbon tabs";
    const int16_t top = upperBound(s, "Tab_caption");
    for (int16_t i = 0; i <= top && size_t(i) < facts.tabIds.size(); ++i) {
        const Element* caption = find(s, "Tab_caption", i);
        const Element* hit = find(s, "TabMouse", i);
        if (!caption || !hit || !caption->visible()) continue;
        AccessibleNode n;
        n.key = "tab/" + std::to_string(i);
        n.role = AccessibleRole::PageTab;
        n.name = shownName(caption->caption());
        n.rect = rectOf(*hit);
        n.states.selected = i == active;
        n.states.unavailable = !hit->visible();
        if (hit->visible()) n.clickTarget = ElementRef{"TabMouse", i};
        strip.children.push_back(std::move(n));
    }
    strip.rect = unionOf(strip.children);
    return strip;
}

// The field element an item shows in place of a picture, if any.
std::optional<std::pair<ElementRef, AccessibleRole>> fieldOf(Surface& s, int16_t k) {
    const std::pair<const char*, AccessibleRole> kinds[] = {
        {"txtBox", AccessibleRole::EditableText},
        {"cboBox", AccessibleRole::ComboBox},
        {"datePick", AccessibleRole::DateEdit},
        {"progBar", AccessibleRole::ProgressBar}};
    for (const auto& [name, role] : kinds) {
        if (shown(s, name, k)) return std::pair{ElementRef{name, k}, role};
    }
    return std::nullopt;
}

AccessibleNode item(Surface& s, const RibbonFacts& facts, int16_t k, const Element& hit) {
    const Element* caption = find(s, "Button_Caption", k);
    std::string name = caption ? shownName(caption->caption()) : std::string();
    if (auto field = fieldOf(s, k)) {
        AccessibleNode n;
        n.key = "item/" + std::to_string(k);
        n.role = field->second;
        n.name = std::move(name);
        const Element* widget = find(s, field->first);
        n.description = widget->toolTip();
        n.rect = rectOf(*widget);
        n.field = field->first;
        return n;
    }
    AccessibleNode n = button("item/" + std::to_string(k), std::move(name), hit);
    n.states.hasPopup = facts.hasMenu && facts.hasMenu(hit.tag());
    if (const Element* text = find(s, "Button_Text", k); text && text->visible()) {
        n.value = trimmed(shownName(text->caption()));
    }
    n.clickTarget = ElementRef{"ButMouse", k};
    return n;
}

// A category holds the items whose hit areas start inside its frame, in the order they were
// placed, then its launcher.
AccessibleNode category(Surface& s, const RibbonFacts& facts, int16_t c, const Element& frame) {
    AccessibleNode group;
    group.key = "cat/" + std::to_string(c);
    group.role = AccessibleRole::Grouping;
    const Element* caption = find(s, "Cat_Caption", c);
    if (caption) group.name = shownName(caption->caption());
    group.rect = rectOf(frame);

    const float left = frame.left(), right = frame.left() + frame.width();
    const int16_t top = upperBound(s, "ButMouse");
    for (int16_t k = 0; k <= top; ++k) {
        const Element* hit = find(s, "ButMouse", k);
        if (!hit || !hit->visible() || hit->left() < left || hit->left() >= right) continue;
        group.children.push_back(item(s, facts, k, *hit));
    }

    // The launcher's highlight shows while the category is lit, and its hover picture, which
    // takes the click, while the pointer is on the launcher: the pointer crosses the caption
    // first.
    if (const Element* launcher = find(s, "Cat_Dlg", c); launcher && launcher->visible()) {
        AccessibleNode n =
            button("launcher/" + std::to_string(c), group.name + " options", *launcher);
        if (caption) n.approach.push_back(ElementRef{"Cat_Caption", c});
        n.approach.push_back(ElementRef{"Cat_Dlg_on", c});
        n.clickTarget = ElementRef{"Cat_Dlg_over", c};
        group.children.push_back(std::move(n));
    }
    return group;
}

AccessibleNode body(Surface& s, const RibbonFacts& facts, const AccessibleNode& strip, int active) {
    AccessibleNode panel;
    panel.key = "body";
    panel.role = AccessibleRole::Panel;
    for (const AccessibleNode& tab : strip.children) {
        if (tab.key == "tab/" + std::to_string(active)) panel.name = tab.name;
    }
    const int16_t top = upperBound(s, "CatMouse");
    for (int16_t c = 0; c <= top; ++c) {
        const Element* frame = find(s, "CatMouse", c);
        if (frame && frame->visible()) panel.children.push_back(category(s, facts, c, *frame));
    }
    panel.rect = unionOf(panel.children);
    return panel;
}

// The point of the element the pointer goes to: its centre, or for a category caption under
// which the frame's hit area lies, the same.
std::optional<std::pair<float, float>> centre(Surface& s, const ElementRef& ref) {
    const Element* e = find(s, ref);
    if (!e) return std::nullopt;
    const AccessibleRect c = centreOf(rectOf(*e));
    return std::pair{c.left, c.top};
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// What the focus frame reaches: the tabs that can be clicked, and in the body the items, the
// fields that take input and the launchers.
bool frameReaches(const AccessibleNode& n) {
    if (n.role == AccessibleRole::PageTab) return n.pressable();
    if (startsWith(n.key, "item/")) return n.role != AccessibleRole::ProgressBar;
    return startsWith(n.key, "launcher/");
}

void markFocus(AccessibleNode& n, const RibbonFacts& facts) {
    n.states.focusable = facts.keyboard && frameReaches(n);
    n.states.focused = n.states.focusable && !facts.focusedKey.empty() && n.key == facts.focusedKey;
    for (AccessibleNode& c : n.children) markFocus(c, facts);
}

bool readMaximised(const host::ObjectRef& form) {
    try {
        return form && form->get("WindowState").toLong() == 2;
    } catch (const host::HostError&) {
        return false;
    }
}

}  // namespace

std::string oneLineName(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else if (text[i] == '\r' || text[i] == '\n') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

// ---- The facts of each control -------------------------------------------------------------

RibbonFacts ribbonFacts(const core::DEREdededUriderav& control) {
    const core::ControlState& st = control.state();
    RibbonFacts f;
    for (int i = 0; i < st.tabCount && size_t(i) < st.tabs.size(); ++i)
        f.tabIds.push_back(st.tabs[size_t(i)].ID);
    f.activeTabId = st.activeTabId;
    for (int k = 0; k < st.topButtonCount && size_t(k) < st.topButtons.size(); ++k)
        f.topButtonCaptions.push_back(st.topButtons[size_t(k)].Caption);
    f.caption = st.Caption;
    if (st.parentForm.isObject()) f.maximised = readMaximised(st.parentForm.requireObject());
    f.keyboard = true;
    f.focusedKey = accessibleKey(control.keyTips().focus());
    // An item is found as its click finds it: the first record with the identifier, ignoring
    // case.
    f.hasMenu = [&control](std::string_view id) {
        const core::ControlState& s = control.state();
        const std::string wanted = core::lowerCase(id);
        for (int i = 0; i < s.itemCount && size_t(i) < s.items.size(); ++i) {
            const core::ItemRecord& item = s.items[size_t(i)];
            if (item.ID == id || core::lowerCase(item.ID) == wanted) return !item.MenuID.empty();
        }
        return false;
    };
    return f;
}

RibbonFacts ribbonFacts(const classic::VERIrazarUravuduz& control) {
    const classic::ClassicState& st = control.state();
    RibbonFacts f;
    for (int i = 0; i < st.classicTabCount && size_t(i) < st.classicTabs.size(); ++i)
        f.tabIds.push_back(st.classicTabs[size_t(i)].ID);
    f.activeTabId = st.classicActiveTabId;
    for (int k = 0; k < st.classicTopButtonCount && size_t(k) < st.classicTopButtons.size(); ++k)
        f.topButtonCaptions.push_back(st.classicTopButtons[size_t(k)].Caption);
    f.caption = st.Caption;
    f.keyboard = true;
    f.focusedKey = accessibleKey(control.keyTips().focus());
    if (host::ControlSite* site = control.site()) {
        try {
            f.maximised = readMaximised(site->hostForm());
        } catch (const host::HostError&) {
        }
    }
    return f;
}

AccessibleNode accessibleTree(Surface& s, const RibbonFacts& facts) {
    AccessibleNode root;
    root.key = "ribbon";
    root.role = AccessibleRole::Ribbon;
    root.name = "Ribbon";
    root.rect = {0, 0, s.width(), s.height()};
    if (auto app = applicationButton(s)) root.children.push_back(std::move(*app));
    if (AccessibleNode bar = quickAccessBar(s, facts); !bar.children.empty())
        root.children.push_back(std::move(bar));
    if (auto title = titleBar(s, facts)) root.children.push_back(std::move(*title));
    for (AccessibleNode& b : windowButtons(s, facts)) root.children.push_back(std::move(b));
    const int active = activeTab(facts);
    AccessibleNode strip = tabStrip(s, facts, active);
    AccessibleNode panel = body(s, facts, strip, active);
    root.children.push_back(std::move(strip));
    root.children.push_back(std::move(panel));
    markFocus(root, facts);
    return root;
}

AccessibleNode accessibleTree(core::DEREdededUriderav& control) {
    return accessibleTree(control.surface(), ribbonFacts(control));
}

AccessibleNode accessibleTree(classic::VERIrazarUravuduz& control) {
    return accessibleTree(control.surface(), ribbonFacts(control));
}

// ---- Pressing ------------------------------------------------------------------------------

// Far outside any control's elements.
constexpr float OffSurface = -1.0e6f;

bool pressAccessible(Surface& s, const AccessibleNode& node) {
    if (!node.clickTarget) return false;
    for (const ElementRef& via : node.approach) {
        if (auto at = centre(s, via)) s.mouseMove(at->first, at->second);
    }
    const Element* target = find(s, *node.clickTarget);
    if (!target) return false;
    auto at = centre(s, *node.clickTarget);
    // A highlight that the last move showed comes under the pointer at the next one.
    bool under = false;
    for (int attempt = 0; attempt < 3 && !under; ++attempt) {
        s.mouseMove(at->first, at->second);
        target = find(s, *node.clickTarget);
        under = target && s.hitTest(at->first, at->second) == target;
    }
    if (!under) return false;
    // A press where nothing is ends any double click under way, so that two presses in a row
    // are two clicks, as two actions of an assistive tool mean.
    s.mouseDown(OffSurface, OffSurface, 1);
    s.mouseDown(at->first, at->second, 1);
    s.mouseUp(at->first, at->second, 1);
    return true;
}

std::string accessibleKey(const KeyTarget& target) {
    const std::string index = std::to_string(target.index);
    switch (target.kind) {
        case KeyTarget::Kind::AppButton:
            return "app";
        case KeyTarget::Kind::TopButton:
            return "top/" + index;
        case KeyTarget::Kind::Tab:
            return "tab/" + index;
        case KeyTarget::Kind::Item:
        case KeyTarget::Kind::Field:
            return "item/" + index;
        case KeyTarget::Kind::Launcher:
            return "launcher/" + index;
        case KeyTarget::Kind::None:
            break;
    }
    return {};
}

const AccessibleNode* findAccessible(const AccessibleNode& root, std::string_view key) {
    if (root.key == key) return &root;
    for (const AccessibleNode& child : root.children) {
        if (const AccessibleNode* found = findAccessible(child, key)) return found;
    }
    return nullptr;
}

}  // namespace corvane::chrome
