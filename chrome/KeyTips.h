// Keyboard access to the ribbon: Alt or F10 shows key tips over the application button, the top
// buttons and the tabs; a tab's key selects the tab and shows the tips of its items, fields and
// launchers; an item's key acts on it as a click would. The arrow keys, Tab and Shift+Tab move
// a focus frame over the same targets instead, and Enter or Space acts on the focused one.
//
// Tips and the frame are elements of the control's own surface (the "KeyTip" and "KeyFocus"
// arrays), made the first time they are shown and laid over the design, so every view draws
// them and the scene dump lists them; they take no mouse input.
//
// Both controls share it: the targets are read from the scene, which the two build alike, and
// each control gives the members a click on each kind of target runs (KeyActions).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chrome/KeyTargets.h"
#include "host/Keys.h"
#include "host/Surface.h"

namespace corvane::core {
class DEREdededUriderav;
}

namespace corvane::chrome {

// What a control gives its keyboard access: how many top buttons it has, and for each kind of
// target the member a click on it runs, given the target's member index. A field's key needs
// none: it puts the keyboard into the field through the surface.
struct KeyActions {
    std::function<int16_t()> topButtonCount;
    std::function<void()> appButton;
    std::function<void(int16_t)> topButton;
    std::function<void(int16_t)> tab;
    std::function<void(int16_t)> item;
    std::function<void(int16_t)> launcher;
};

class KeyTips : public host::KeyboardSink {
public:
    enum class Mode {
        Off,
        TopTips,    // the tips of the application button, top buttons and tabs
        BodyTips,   // the tips of the active tab's items, fields and launchers
        TabFocus,   // the frame on a tab
        BodyFocus,  // the frame on an item, field or launcher of the active tab
    };
    struct Tip {
        KeyTarget target;
        std::string key;
    };

    KeyTips(host::Surface& surface, KeyActions actions);
    // The main control's keyboard access, acting through its click members.
    explicit KeyTips(core::DEREdededUriderav& control);

    // ---- What keyboard access shows now.
    Mode mode() const { return mode_; }
    // The tips of the level shown, in reading order, each with its whole key; those that do not
    // start with what was typed so far are hidden but stay listed.
    const std::vector<Tip>& tips() const { return tips_; }
    // The first letter of a two-letter key typed so far, or "".
    const std::string& typed() const { return typed_; }
    // The focused target; kind None outside the focus modes.
    const KeyTarget& focus() const { return focus_; }

    // Hides the tips and the frame and ends keyboard access.
    void end();

    // ---- host::KeyboardSink.
    bool keyDown(const host::KeyEvent& key) override;
    bool keyUp(const host::KeyEvent& key) override;
    bool wantsKeys() const override { return mode_ != Mode::Off; }
    void pointerPressed() override { end(); }
    void activationLost() override { end(); }

private:
    bool tipKey(const host::KeyEvent& key);
    bool focusKey(const host::KeyEvent& key);
    void typeCharacter(char c);

    void showTopTips();
    void showBodyTips();
    void showTips(const std::vector<KeyTarget>& targets, const std::vector<std::string>& keys);
    void hideTips();
    void filterTips();

    void focusOn(const KeyTarget& target, Mode mode);
    void focusTabs(int step);
    void focusBody(int step);
    void focusCategory(int step);
    void showFrame();
    void hideFrame();

    // Acts on a target as a click would; ends keyboard access first unless it is a tab.
    void act(const KeyTarget& target);
    std::vector<KeyTarget> topTargets() const;

    static KeyActions actionsOf(core::DEREdededUriderav& control);

    host::Surface& surface_;
    KeyActions actions_;
    Mode mode_ = Mode::Off;
    std::vector<Tip> tips_;
    std::string typed_;
    KeyTarget focus_;
    // Alt or F10 went down with no other key after it: its release toggles the tips.
    bool armed_ = false;
};

}  // namespace corvane::chrome
