// The element arrays of the ribbon body, looked up by name once when the control is made: the
// design never removes an array, and every rebuild would otherwise hash the same names again.
#pragma once

#include <array>

#include "host/ElementArray.h"
#include "host/Surface.h"

namespace corvane::core {

// The eleven arrays that draw one category frame; member n draws the category at position n of
// the pass's selection. `all` is the order in which the pass unloads and loads them.
struct CategoryElementArrays {
    explicit CategoryElementArrays(host::Surface& s)
        : leftOff(s.array("Cat_Left_off")),
          leftOn(s.array("Cat_Left_on")),
          rightOff(s.array("Cat_Right_off")),
          rightOn(s.array("Cat_Right_on")),
          centerOff(s.array("Cat_Center_off")),
          centerOn(s.array("Cat_Center_on")),
          caption(s.array("Cat_Caption")),
          mouse(s.array("CatMouse")),
          dlg(s.array("Cat_Dlg")),
          dlgOn(s.array("Cat_Dlg_on")),
          dlgOver(s.array("Cat_Dlg_over")),
          all{&leftOff, &leftOn, &rightOff, &rightOn, &centerOff, &centerOn,
              &caption, &mouse,  &dlg,      &dlgOn,   &dlgOver} {}

    host::ElementArray &leftOff, &leftOn, &rightOff, &rightOn, &centerOff, &centerOn, &caption,
        &mouse, &dlg, &dlgOn, &dlgOver;
    std::array<host::ElementArray*, 11> all;
};

// The sixteen arrays that draw one item; `all` is the order in which the pass unloads them.
struct ItemElementArrays {
    explicit ItemElementArrays(host::Surface& s)
        : left(s.array("Button_left")),
          center(s.array("Button_center")),
          right(s.array("Button_right")),
          leftOver(s.array("Button_left_over")),
          centerOver(s.array("Button_center_over")),
          rightOver(s.array("Button_right_over")),
          caption(s.array("Button_Caption")),
          icon(s.array("Button_Icon")),
          text(s.array("Button_Text")),
          glipOn(s.array("Glip_on")),
          glipOff(s.array("Glip_off")),
          mouse(s.array("ButMouse")),
          txtBox(s.array("txtBox")),
          cboBox(s.array("cboBox")),
          datePick(s.array("datePick")),
          progBar(s.array("progBar")),
          all{&left, &center, &right,   &leftOver, &centerOver, &rightOver, &caption,  &icon,
              &text, &glipOn, &glipOff, &mouse,    &txtBox,     &cboBox,    &datePick, &progBar} {}

    host::ElementArray &left, &center, &right, &leftOver, &centerOver, &rightOver, &caption, &icon,
        &text, &glipOn, &glipOff, &mouse, &txtBox, &cboBox, &datePick, &progBar;
    std::array<host::ElementArray*, 16> all;
};

struct BodyArrays {
    explicit BodyArrays(host::Surface& s) : cat(s), item(s) {}

    // Whether the arrays of each group reach the same highest member, as every pass and Clear
    // leave them; only a caller working on the arrays directly leaves a group uneven. A pass over
    // even groups unloads every run-time member of both before it builds, so what it builds
    // depends on the state and the design members alone, not on what the pass before built.
    // It is asked while no body pass waits; a waiting tab strip changes none of these arrays, so
    // their bounds are read as they stand and the strip is left waiting.
    bool even() const { return sameUpperBound(cat.all) && sameUpperBound(item.all); }

    CategoryElementArrays cat;
    ItemElementArrays item;

private:
    template <size_t N>
    static bool sameUpperBound(const std::array<host::ElementArray*, N>& group) {
        for (const host::ElementArray* a : group) {
            if (a->uboundAsItStands() != group[0]->uboundAsItStands()) return false;
        }
        return true;
    }
};

}  // namespace corvane::core
