// Keyboard access to the ribbon: key tips, the focus frame, and acting on a target through the
// same members a click runs, so a key raises the same events and lays out the same body.
//
// Host handlers run synchronously from inside an action and may call back into the control, or
// end keyboard access themselves (a press, the window losing activation); so every action ends
// the tips it acts on first, and what follows an action checks the mode again.
//
// Sections: looks; keys; tips; focus; acting.
#include "chrome/KeyTips.h"

#include <algorithm>
#include <cmath>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "host/Element.h"
#include "host/ElementArray.h"

namespace corvane::chrome {
namespace {

using host::Element;
using host::ElementArray;
using host::Key;
using Kind = KeyTarget::Kind;

// ---- Looks ---------------------------------------------------------------------------------

constexpr const char* TipArray = "KeyTip";
constexpr const char* FrameArray = "KeyFocus";
// A tip is its key in bold on a pale badge, with room around the text.
constexpr int32_t TipBack = 0x00E1FFFF;  // RGB 255, 255, 225
constexpr int32_t TipFore = 0x00000000;
constexpr float TipPadX = 90, TipPadY = 60, TipMinWidth = 240;
// The frame is four bars of this colour and thickness around the focused target.
constexpr int32_t FrameColor = 0x000078E6;  // RGB 230, 120, 0
constexpr float FrameThickness = 30;

host::ElementProps tipDesign() {
    host::ElementProps p;
    p.visible = false;
    p.backStyle = 1;
    p.backColor = TipBack;
    p.foreColor = TipFore;
    p.alignment = host::Alignment::Center;
    p.font.bold = true;
    p.overlay = host::Overlay::KeyTip;
    return p;
}

host::ElementProps frameDesign() {
    host::ElementProps p;
    p.visible = false;
    p.backStyle = 1;
    p.backColor = FrameColor;
    p.overlay = host::Overlay::FocusFrame;
    return p;
}

ElementArray& ensureArray(host::Surface& s, const char* name, const host::ElementProps& design) {
    if (!s.hasArray(name)) s.addArray(name, host::ElementKind::Label, design);
    return s.array(name);
}

void unloadRunTime(host::Surface& s, const char* name) {
    if (!s.hasArray(name)) return;
    ElementArray& a = s.array(name);
    for (int i = a.ubound(); i >= 1; --i) {
        if (a.exists(i)) a.unload(i);
    }
}

// Whole twips, so the badges sit on pixel edges in every view.
float whole(float v) {
    return std::round(v);
}

bool isAltKey(const host::KeyEvent& key) {
    return key.key == Key::Alt || key.key == Key::F10;
}

}  // namespace

KeyTips::KeyTips(host::Surface& surface, KeyActions actions)
    : surface_(surface), actions_(std::move(actions)) {}

KeyTips::KeyTips(core::DEREdededUriderav& control)
    : KeyTips(control.surface(), actionsOf(control)) {}

KeyActions KeyTips::actionsOf(core::DEREdededUriderav& c) {
    KeyActions a;
    a.topButtonCount = [&c] { return c.state_.topButtonCount; };
    a.appButton = [&c] { c.clickAppButton(); };
    a.topButton = [&c](int16_t k) { c.TopButtonClick(k); };
    a.tab = [&c](int16_t k) { c.ClickTab(k); };
    // A menu the keyboard opens goes below its item.
    a.item = [&c](int16_t k) { c.clickItem(k, true); };
    a.launcher = [&c](int16_t k) { c.clickLauncher(k); };
    return a;
}

std::vector<KeyTarget> KeyTips::topTargets() const {
    return chrome::topTargets(surface_, actions_.topButtonCount());
}

void KeyTips::end() {
    armed_ = false;
    if (mode_ == Mode::Off) return;
    mode_ = Mode::Off;
    hideTips();
    hideFrame();
    focus_ = {};
}

// ---- Keys ----------------------------------------------------------------------------------

// Alt and F10 count when they go up with nothing pressed after them, so that Alt held for a
// shortcut of the window shows nothing. While keyboard access is on every key is taken.
bool KeyTips::keyDown(const host::KeyEvent& key) {
    if (isAltKey(key)) {
        armed_ = true;
        return mode_ != Mode::Off;
    }
    armed_ = false;
    switch (mode_) {
        case Mode::Off:
            return false;
        case Mode::TopTips:
        case Mode::BodyTips:
            tipKey(key);
            return true;
        case Mode::TabFocus:
        case Mode::BodyFocus:
            focusKey(key);
            return true;
    }
    return false;
}

bool KeyTips::keyUp(const host::KeyEvent& key) {
    if (isAltKey(key) && armed_) {
        armed_ = false;
        if (mode_ == Mode::Off) {
            showTopTips();
        } else {
            end();
        }
        return true;
    }
    return mode_ != Mode::Off;
}

// ---- Tips ----------------------------------------------------------------------------------

bool KeyTips::tipKey(const host::KeyEvent& key) {
    switch (key.key) {
        case Key::Escape:
            // One level back: the letter typed, the tab's tips, the tips altogether.
            if (!typed_.empty()) {
                typed_.clear();
                filterTips();
            } else if (mode_ == Mode::BodyTips) {
                showTopTips();
            } else {
                end();
            }
            return true;
        case Key::Character:
            typeCharacter(key.character);
            return true;
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down:
        case Key::Tab: {
            // The arrows take over from the tips, starting from the active tab.
            hideTips();
            const std::vector<KeyTarget> tabs = topTargets();
            const auto active = std::find_if(tabs.begin(), tabs.end(), [&](const KeyTarget& t) {
                return t.kind == Kind::Tab && surface_.array("Tab_center").exists(t.index) &&
                       surface_.array("Tab_center")[t.index].visible();
            });
            const auto first = std::find_if(tabs.begin(), tabs.end(),
                                            [](const KeyTarget& t) { return t.kind == Kind::Tab; });
            if (active != tabs.end()) {
                focusOn(*active, Mode::TabFocus);
            } else if (first != tabs.end()) {
                focusOn(*first, Mode::TabFocus);
            } else {
                end();
                return true;
            }
            return focusKey(key);
        }
        default:
            return true;
    }
}

void KeyTips::typeCharacter(char c) {
    const std::string typed = typed_ + c;
    for (const Tip& tip : tips_) {
        if (tip.key != typed) continue;
        const KeyTarget target = tip.target;
        if (target.kind == Kind::Tab) {
            // A tab's key selects it as a click does, then shows the tips of what it holds.
            hideTips();
            act(target);
            if (mode_ != Mode::Off) showBodyTips();
        } else {
            end();
            act(target);
        }
        return;
    }
    const bool starts = std::any_of(tips_.begin(), tips_.end(), [&](const Tip& tip) {
        return tip.key.size() > typed.size() && tip.key.compare(0, typed.size(), typed) == 0;
    });
    if (!starts) return;
    typed_ = typed;
    filterTips();
}

void KeyTips::showTopTips() {
    hideFrame();
    focus_ = {};
    const std::vector<KeyTarget> targets = topTargets();
    showTips(targets, topKeys(targets));
    mode_ = Mode::TopTips;
}

void KeyTips::showBodyTips() {
    const std::vector<KeyTarget> targets = bodyTargets(surface_);
    showTips(targets, bodyKeys(targets));
    mode_ = Mode::BodyTips;
}

// Each tip is one member of the tip array, loaded in front of everything, at a place that
// depends on what it stands for and kept inside the surface.
void KeyTips::showTips(const std::vector<KeyTarget>& targets,
                       const std::vector<std::string>& keys) {
    hideTips();
    ElementArray& a = ensureArray(surface_, TipArray, tipDesign());
    const host::FontDesc font = a[0].font();
    int member = 1;
    for (size_t i = 0; i < targets.size() && i < keys.size(); ++i) {
        if (keys[i].empty()) continue;
        const KeyTarget& t = targets[i];
        const host::TextSize text = surface_.metrics().measure(keys[i], font);
        const float w = whole(std::max(text.width + TipPadX, TipMinWidth));
        const float h = whole(text.height + TipPadY);
        float x = t.left + (t.width - w) / 2;
        float y = t.top + t.height - h / 2;
        switch (t.kind) {
            case Kind::AppButton:
            case Kind::Launcher:
                y = t.top + (t.height - h) / 2;
                break;
            case Kind::Field:
                x = t.left;
                y = t.top + (t.height - h) / 2;
                break;
            default:
                break;
        }
        x = std::clamp(x, 0.f, std::max(0.f, surface_.width() - w));
        y = std::clamp(y, 0.f, std::max(0.f, surface_.height() - h));
        core::step([&] {
            Element& tip = a.load(member);
            tip.setCaption(keys[i]);
            tip.setLeft(whole(x));
            tip.setTop(whole(y));
            tip.setWidth(w);
            tip.setHeight(h);
            tip.setVisible(true);
            ++member;
            tips_.push_back({t, keys[i]});
        });
    }
    typed_.clear();
}

void KeyTips::hideTips() {
    unloadRunTime(surface_, TipArray);
    tips_.clear();
    typed_.clear();
}

// The tips whose key does not start with what was typed go out of sight.
void KeyTips::filterTips() {
    if (!surface_.hasArray(TipArray)) return;
    ElementArray& a = surface_.array(TipArray);
    for (size_t i = 0; i < tips_.size(); ++i) {
        const int member = int(i) + 1;
        if (!a.exists(member)) continue;
        a[member].setVisible(tips_[i].key.compare(0, typed_.size(), typed_) == 0);
    }
}

// ---- Focus ---------------------------------------------------------------------------------

bool KeyTips::focusKey(const host::KeyEvent& key) {
    const bool onTab = mode_ == Mode::TabFocus;
    switch (key.key) {
        case Key::Escape:
            if (onTab) {
                end();
            } else {
                // Back up to the active tab.
                mode_ = Mode::TabFocus;
                focus_ = {};
                focusTabs(0);
            }
            break;
        case Key::Enter:
        case Key::Space:
            if (onTab) {
                const KeyTarget tab = focus_;
                act(tab);
                if (mode_ != Mode::Off) focusTabs(0);
            } else {
                const KeyTarget target = focus_;
                end();
                act(target);
            }
            break;
        case Key::Left:
            onTab ? focusTabs(-1) : focusBody(-1);
            break;
        case Key::Right:
            onTab ? focusTabs(1) : focusBody(1);
            break;
        case Key::Down:
            onTab ? focusBody(0) : focusBody(1);
            break;
        case Key::Up:
            if (!onTab) focusBody(-1);
            break;
        case Key::Tab:
            if (!onTab) {
                focusCategory(key.shift ? -1 : 1);
            } else if (!key.shift) {
                focusBody(0);
            }
            break;
        default:
            break;
    }
    return true;
}

void KeyTips::focusOn(const KeyTarget& target, Mode mode) {
    focus_ = target;
    mode_ = mode;
    showFrame();
}

// Moves along the tabs, wrapping at the ends; 0 stays on the focused tab, or the active one
// when the focused tab is no longer there.
void KeyTips::focusTabs(int step) {
    std::vector<KeyTarget> tabs = topTargets();
    std::erase_if(tabs, [](const KeyTarget& t) { return t.kind != Kind::Tab; });
    if (tabs.empty()) {
        end();
        return;
    }
    auto at = std::find(tabs.begin(), tabs.end(), focus_);
    if (at == tabs.end()) {
        at = std::find_if(tabs.begin(), tabs.end(), [&](const KeyTarget& t) {
            return surface_.array("Tab_center").exists(t.index) &&
                   surface_.array("Tab_center")[t.index].visible();
        });
        if (at == tabs.end()) at = tabs.begin();
    }
    const long n = long(tabs.size());
    const long i = ((at - tabs.begin()) + step % n + n) % n;
    focusOn(tabs[size_t(i)], Mode::TabFocus);
}

// From a tab, step 0 goes into the body, selecting the tab first when it is not the active one;
// in the body, moves along the reading order and goes back up to the tabs before the first.
void KeyTips::focusBody(int step) {
    if (mode_ == Mode::TabFocus) {
        const KeyTarget tab = focus_;
        const bool active = surface_.array("Tab_center").exists(tab.index) &&
                            surface_.array("Tab_center")[tab.index].visible();
        if (!active) {
            act(tab);
            if (mode_ == Mode::Off) return;
        }
        const std::vector<KeyTarget> body = bodyTargets(surface_);
        if (body.empty()) {
            focusTabs(0);
            return;
        }
        focusOn(body.front(), Mode::BodyFocus);
        return;
    }
    const std::vector<KeyTarget> body = bodyTargets(surface_);
    const auto at = std::find(body.begin(), body.end(), focus_);
    if (body.empty() || at == body.end()) {
        mode_ = Mode::TabFocus;
        focusTabs(0);
        return;
    }
    const long i = (at - body.begin()) + step;
    if (i < 0) {
        mode_ = Mode::TabFocus;
        focus_ = {};
        focusTabs(0);
        return;
    }
    focusOn(body[size_t(std::min(i, long(body.size()) - 1))], Mode::BodyFocus);
}

// The first target of the next or previous category, wrapping at the ends.
void KeyTips::focusCategory(int step) {
    const std::vector<KeyTarget> body = bodyTargets(surface_);
    const auto at = std::find(body.begin(), body.end(), focus_);
    if (at == body.end()) return;
    std::vector<int> categories;
    for (const KeyTarget& t : body) {
        if (categories.empty() || categories.back() != t.category) categories.push_back(t.category);
    }
    const long n = long(categories.size());
    const long c =
        std::find(categories.begin(), categories.end(), at->category) - categories.begin();
    const int next = categories[size_t(((c + step) % n + n) % n)];
    const auto first = std::find_if(body.begin(), body.end(),
                                    [&](const KeyTarget& t) { return t.category == next; });
    focusOn(*first, Mode::BodyFocus);
}

// Four bars on the edges of the focused target's box, in front of everything.
void KeyTips::showFrame() {
    ElementArray& a = ensureArray(surface_, FrameArray, frameDesign());
    const KeyTarget& t = focus_;
    const float T = FrameThickness;
    const float l = whole(t.left), top = whole(t.top);
    const float w = whole(std::max(t.width, 2 * T)), h = whole(std::max(t.height, 2 * T));
    const struct {
        float left, top, width, height;
    } bars[4] = {{l, top, w, T}, {l, top + h - T, w, T}, {l, top, T, h}, {l + w - T, top, T, h}};
    for (int i = 0; i < 4; ++i) {
        core::step([&] {
            Element& bar = a.exists(i) ? a[i] : a.load(i);
            bar.setLeft(bars[i].left);
            bar.setTop(bars[i].top);
            bar.setWidth(bars[i].width);
            bar.setHeight(bars[i].height);
            bar.setVisible(true);
            bar.bringToFront();
        });
    }
}

void KeyTips::hideFrame() {
    if (!surface_.hasArray(FrameArray)) return;
    unloadRunTime(surface_, FrameArray);
    ElementArray& a = surface_.array(FrameArray);
    if (a.exists(0)) a[0].setVisible(false);
}

// ---- Acting --------------------------------------------------------------------------------

// Acts only on a target that is still shown where it was: the host may have changed the ribbon
// between two keys.
void KeyTips::act(const KeyTarget& target) {
    const std::vector<KeyTarget> now =
        target.kind == Kind::AppButton || target.kind == Kind::TopButton || target.kind == Kind::Tab
            ? topTargets()
            : bodyTargets(surface_);
    if (std::find(now.begin(), now.end(), target) == now.end()) return;
    switch (target.kind) {
        case Kind::AppButton:
            actions_.appButton();
            break;
        case Kind::TopButton:
            actions_.topButton(target.index);
            break;
        case Kind::Tab:
            actions_.tab(target.index);
            break;
        case Kind::Item:
            actions_.item(target.index);
            break;
        case Kind::Launcher:
            actions_.launcher(target.index);
            break;
        case Kind::Field:
            for (const char* name : {"txtBox", "cboBox", "datePick"}) {
                ElementArray& a = surface_.array(name);
                if (a.exists(target.index) && a[target.index].visible()) {
                    surface_.requestFieldFocus(a[target.index]);
                    break;
                }
            }
            break;
        case Kind::None:
            break;
    }
}

}  // namespace corvane::chrome
