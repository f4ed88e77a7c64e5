// What keyboard access can reach, read from the scene as a user sees it: the application button,
// the top buttons and the visible tabs at the top level, and within the active tab its items,
// fields and category launchers in reading order; and the keys their key tips show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Surface.h"

namespace corvane::chrome {

struct KeyTarget {
    enum class Kind { None, AppButton, TopButton, Tab, Item, Field, Launcher };
    Kind kind = Kind::None;
    // The member index of its hit area: TBMouse, TabMouse, ButMouse (items and fields), Cat_Dlg.
    int16_t index = -1;
    // The category a body target belongs to, by its place from the left (0 first); -1 above.
    int category = -1;
    // The text its key is made from, and the box a tip or the focus frame goes by (twips).
    std::string caption;
    float left = 0, top = 0, width = 0, height = 0;
    bool operator==(const KeyTarget& o) const { return kind == o.kind && index == o.index; }
};

// The application button, the top buttons in bar order, then the tabs that can be clicked from
// left to right; hidden ones are left out.
std::vector<KeyTarget> topTargets(host::Surface& surface, int16_t topButtonCount);
// The shown items, fields and launchers of the body, category by category from the left, each
// category's items by column and then from the top, its launcher last. Progress bars, which
// take no input, are left out.
std::vector<KeyTarget> bodyTargets(host::Surface& surface);

// The keys of the top level: "F" for the application button, "1" to "9" and then "01", "02", …
// for the top buttons, and for each tab the first letter of its caption that no earlier target
// took, else the first free letter of the alphabet ("" when none is left).
std::vector<std::string> topKeys(const std::vector<KeyTarget>& targets);
// The keys of the body: one letter, else two (always two when there are more targets than
// letters), unique, none the start of another, taken from the letters of the caption in order
// and then from the alphabet.
std::vector<std::string> bodyKeys(const std::vector<KeyTarget>& targets);

}  // namespace corvane::chrome
