// The classic tab strip: one tab of three pieces, a caption and a hit area per recorded tab,
// side by side from the application button rightwards, with the first tab drawn as the active
// one. Every step runs on its own, so the strip always completes.
#include <array>
#include <cstddef>

#include "classic/VERIrazarUravuduz.h"
#include "core/StepGuard.h"
#include "host/ElementArray.h"

namespace corvane::classic {

namespace {

// The strip's fixed rows, in twips.
constexpr float CaptionTop = 455;
constexpr float PieceTop = 395;

}  // namespace

void VERIrazarUravuduz::ClassicLayoutTabs() {
    using core::step;
    host::Surface& s = *surface_;
    host::ElementArray& caption = s.array("Tab_caption");
    host::ElementArray& left = s.array("Tab_left");
    host::ElementArray& center = s.array("Tab_center");
    host::ElementArray& right = s.array("Tab_right");
    host::ElementArray& leftOver = s.array("Tab_left_over");
    host::ElementArray& centerOver = s.array("Tab_center_over");
    host::ElementArray& rightOver = s.array("Tab_right_over");
    host::ElementArray& mouse = s.array("TabMouse");
    // The group in the order its members are unloaded and loaded at one index.
    const std::array<host::ElementArray*, 8> group{&caption,  &left,       &center,    &right,
                                                   &leftOver, &centerOver, &rightOver, &mouse};

    // 1. Tabs are never removed, so the members of the previous run are those of the tabs
    // recorded now; one that is missing is skipped.
    const int tabs = state_.classicTabCount;
    for (int i = 1; i <= tabs - 1; ++i) {
        for (host::ElementArray* a : group) step([&] { a->unload(i); });
    }

    // 2. One member per tab, each starting where the one before it ends.
    for (int i = 0; i < tabs; ++i) {
        const ClassicTabRecord& tab = state_.classicTabs[size_t(i)];
        // 2.1 The first tab starts right of the application button.
        if (i > 0) {
            for (host::ElementArray* a : group) step([&] { a->load(i); });
            step([&] { left[i].setLeft(right[i - 1].left() + right[i].width()); });
        } else {
            step([&] { left[0].setLeft(s.single("ButtonRibbon").width()); });
        }
        // 2.2
        step([&] { mouse[i].setLeft(left[i].left()); });
        // 2.3 The fixed rows.
        step([&] { caption[i].setTop(CaptionTop); });
        step([&] { center[i].setTop(PieceTop); });
        step([&] { left[i].setTop(PieceTop); });
        step([&] { right[i].setTop(PieceTop); });
        step([&] { centerOver[i].setTop(PieceTop); });
        step([&] { leftOver[i].setTop(PieceTop); });
        step([&] { rightOver[i].setTop(PieceTop); });
        step([&] { mouse[i].setTop(PieceTop); });
        // 2.4 The caption label takes its text's size.
        step([&] { caption[i].setCaption(tab.Caption); });
        // 2.5-2.7 The middle piece as wide as the caption, between the two edges.
        step([&] { center[i].setWidth(caption[i].width()); });
        step([&] { center[i].setLeft(left[i].left() + left[i].width()); });
        step([&] { caption[i].setLeft(center[i].left()); });
        step([&] { right[i].setLeft(center[i].left() + center[i].width()); });
        // 2.8 The hover pieces lie over the normal ones.
        step([&] { centerOver[i].setWidth(center[i].width()); });
        step([&] { centerOver[i].setLeft(center[i].left()); });
        step([&] { leftOver[i].setLeft(left[i].left()); });
        step([&] { rightOver[i].setLeft(right[i].left()); });
        // 2.9 The hit area spans the three pieces.
        step([&] { mouse[i].setWidth(left[i].width() + right[i].width() + center[i].width()); });
        // 2.10
        step([&] { caption[i].setForeColor(state_.classicTabCaptionColor.toLong()); });
        step([&] { caption[i].setVisible(true); });
        // 2.11 The strip marks its first tab as the active one, whatever tab is active.
        if (i == 0) {
            step([&] { center[0].setVisible(true); });
            step([&] { left[0].setVisible(true); });
            step([&] { right[0].setVisible(true); });
            step([&] { caption[0].setForeColor(state_.classicActiveTabCaptionColor.toLong()); });
        }
        // 2.12 No tab is hovered after a layout: a loaded member starts hidden, but the first
        // tab's hover pieces may still show from before the run.
        step([&] { leftOver[i].setVisible(false); });
        step([&] { centerOver[i].setVisible(false); });
        step([&] { rightOver[i].setVisible(false); });
        step([&] { mouse[i].setVisible(true); });
        // 2.13 The hit area last, in front of everything of its tab.
        step([&] { center[i].bringToFront(); });
        step([&] { left[i].bringToFront(); });
        step([&] { right[i].bringToFront(); });
        step([&] { centerOver[i].bringToFront(); });
        step([&] { leftOver[i].bringToFront(); });
        step([&] { rightOver[i].bringToFront(); });
        step([&] { caption[i].bringToFront(); });
        step([&] { mouse[i].bringToFront(); });
    }
}

}  // namespace corvane::classic
