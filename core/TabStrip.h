// The tab strip both controls draw with the same eight element arrays: its layout (one tab of
// three pieces, a caption and a hit area per tab, side by side from the application button
// rightwards, the first drawn as the active one) and the drawing of one tab as the active one.
#pragma once

#include <span>
#include <string_view>

#include "host/Surface.h"
#include "host/Variant.h"

namespace corvane::core {

// One tab as the layout shows it.
struct TabStripTab {
    std::string_view caption;
    bool hitAreaShown = true;  // a hidden tab keeps its place and caption but takes no mouse
};

// What differs between the two controls' strips.
struct TabStripLayout {
    // The members 1 to this of the previous run are unloaded first; one that is missing is a
    // skipped step.
    int previousMembers = 0;
    std::span<const TabStripTab> tabs;
    // Read inside the step that sets them, so a colour that is no number skips that step alone.
    host::Variant captionColor;
    host::Variant activeCaptionColor;
    // Whether each tab's hover pieces are hidden as well, so that no tab is hovered after a run.
    bool hideHoverPieces = false;
};

// Rebuilds the tab strip; every step runs on its own, so the strip always completes. The first
// tab starts at the width of ButtonRibbon.
void layoutTabStrip(host::Surface& s, const TabStripLayout& layout);

// Draws every tab inactive, then tab k active (frame shown, active caption colour). Guard is the
// caller's failure policy (core/StepPolicy.h), taken by each element change.
template <class Guard>
void drawActiveTab(host::Surface& s, int k, const host::Variant& captionColor,
                   const host::Variant& activeCaptionColor, Guard guard) {
    host::ElementArray& centerOver = s.array("Tab_center_over");
    host::ElementArray& leftOver = s.array("Tab_left_over");
    host::ElementArray& rightOver = s.array("Tab_right_over");
    host::ElementArray& center = s.array("Tab_center");
    host::ElementArray& left = s.array("Tab_left");
    host::ElementArray& right = s.array("Tab_right");
    host::ElementArray& caption = s.array("Tab_caption");
    const int top = s.array("TabMouse").ubound();
    for (int m = 0; m <= top; ++m) {
        for (host::ElementArray* piece :
             {&centerOver, &leftOver, &rightOver, &center, &left, &right}) {
            guard([&] { (*piece)[m].setVisible(false); });
        }
        guard([&] { caption[m].setForeColor(captionColor.toLong()); });
    }
    guard([&] { caption[k].setForeColor(activeCaptionColor.toLong()); });
    for (host::ElementArray* piece : {&center, &left, &right}) {
        guard([&] { (*piece)[k].setVisible(true); });
    }
}

}  // namespace corvane::core
