// The tab strip layout of both controls, as a sequence of named steps over the eight arrays.
#include "core/TabStrip.h"

#include <array>

#include "core/StepGuard.h"

namespace corvane::core {

namespace {

// The strip's fixed rows, in twips.
constexpr float CaptionTop = 455;
constexpr float PieceTop = 395;

struct TabStripArrays {
    explicit TabStripArrays(host::Surface& s)
        : caption(s.array("Tab_caption")),
          left(s.array("Tab_left")),
          center(s.array("Tab_center")),
          right(s.array("Tab_right")),
          leftOver(s.array("Tab_left_over")),
          centerOver(s.array("Tab_center_over")),
          rightOver(s.array("Tab_right_over")),
          mouse(s.array("TabMouse")) {}

    host::ElementArray &caption, &left, &center, &right, &leftOver, &centerOver, &rightOver, &mouse;
    // The order in which the members of one index are unloaded and loaded.
    std::array<host::ElementArray*, 8> group() {
        return {&caption, &left, &center, &right, &leftOver, &centerOver, &rightOver, &mouse};
    }
};

void unloadPreviousRun(TabStripArrays& a, int previousMembers) {
    for (int m = 1; m <= previousMembers; ++m) {
        for (host::ElementArray* array : a.group()) step([&] { array->unload(m); });
    }
}

// A new member per array for every tab but the first, which starts right of the application
// button; every other tab starts where the one before it ends. The hit area starts with it.
void startTab(TabStripArrays& a, host::Surface& s, int i) {
    if (i > 0) {
        for (host::ElementArray* array : a.group()) step([&] { array->load(i); });
        step([&] { a.left[i].setLeft(a.right[i - 1].left() + a.right[i].width()); });
    } else {
        step([&] { a.left[0].setLeft(s.single("ButtonRibbon").width()); });
    }
    step([&] { a.mouse[i].setLeft(a.left[i].left()); });
}

void placeOnFixedRows(TabStripArrays& a, int i) {
    step([&] { a.caption[i].setTop(CaptionTop); });
    for (host::ElementArray* piece :
         {&a.center, &a.left, &a.right, &a.centerOver, &a.leftOver, &a.rightOver, &a.mouse}) {
        step([&] { (*piece)[i].setTop(PieceTop); });
    }
}

// The auto-size caption takes its text's size; the middle piece is as wide as the caption and
// lies between the two edge pieces, with the caption at its left.
void fitPiecesToCaption(TabStripArrays& a, int i, std::string_view caption) {
    step([&] { a.caption[i].setCaption(std::string(caption)); });
    step([&] { a.center[i].setWidth(a.caption[i].width()); });
    step([&] { a.center[i].setLeft(a.left[i].left() + a.left[i].width()); });
    step([&] { a.caption[i].setLeft(a.center[i].left()); });
    step([&] { a.right[i].setLeft(a.center[i].left() + a.center[i].width()); });
}

void laySpansOverPieces(TabStripArrays& a, int i) {
    step([&] { a.centerOver[i].setWidth(a.center[i].width()); });
    step([&] { a.centerOver[i].setLeft(a.center[i].left()); });
    step([&] { a.leftOver[i].setLeft(a.left[i].left()); });
    step([&] { a.rightOver[i].setLeft(a.right[i].left()); });
    step(
        [&] { a.mouse[i].setWidth(a.left[i].width() + a.right[i].width() + a.center[i].width()); });
}

void showCaption(TabStripArrays& a, int i, const host::Variant& colour) {
    step([&] { a.caption[i].setForeColor(colour.toLong()); });
    step([&] { a.caption[i].setVisible(true); });
}

// The strip draws its first tab as the active one, whatever tab is active.
void drawFirstTabActive(TabStripArrays& a, const host::Variant& activeColour) {
    step([&] { a.center[0].setVisible(true); });
    step([&] { a.left[0].setVisible(true); });
    step([&] { a.right[0].setVisible(true); });
    step([&] { a.caption[0].setForeColor(activeColour.toLong()); });
}

// A loaded member starts hidden, but the first tab's hover pieces may still show from before
// the run.
void hideHoverPieces(TabStripArrays& a, int i) {
    step([&] { a.leftOver[i].setVisible(false); });
    step([&] { a.centerOver[i].setVisible(false); });
    step([&] { a.rightOver[i].setVisible(false); });
}

// The hit area last, so that it lies in front of everything of its tab and gets the mouse.
void stackTab(TabStripArrays& a, int i) {
    for (host::ElementArray* piece : {&a.center, &a.left, &a.right, &a.centerOver, &a.leftOver,
                                      &a.rightOver, &a.caption, &a.mouse}) {
        step([&] { (*piece)[i].bringToFront(); });
    }
}

}  // namespace

void layoutTabStrip(host::Surface& s, const TabStripLayout& layout) {
    TabStripArrays a(s);
    unloadPreviousRun(a, layout.previousMembers);
    for (int i = 0; i < int(layout.tabs.size()); ++i) {
        const TabStripTab& tab = layout.tabs[size_t(i)];
        startTab(a, s, i);
        placeOnFixedRows(a, i);
        fitPiecesToCaption(a, i, tab.caption);
        laySpansOverPieces(a, i);
        showCaption(a, i, layout.captionColor);
        if (i == 0) drawFirstTabActive(a, layout.activeCaptionColor);
        if (layout.hideHoverPieces) hideHoverPieces(a, i);
        step([&] { a.mouse[i].setVisible(tab.hitAreaShown); });
        stackTab(a, i);
    }
}

}  // namespace corvane::core
