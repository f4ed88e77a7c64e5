// The hover rules both controls follow rule for rule: the handler of the element under the
// pointer shows that element's highlight and hides the highlight groups of every other kind of
// element, and the reset areas hide everything. There is no highlight state but the visibility
// of the highlight pictures.
//
// The rules run over a Scene, which gives them the element changes under its control's failure
// policy:
//   void show(HoverArray a, int i, bool visible);    member i of an array
//   void show(const char* single, bool visible);     a single element
//   bool shown(HoverArray a, int i);                 whether member i is visible
//   int upperBound(HoverArray a);                    the highest member index
//   void forEachOtherItem(int except, bool withArrow, Visit visit);
// The handlers take a scene made for the call as well as one held by the caller.
// forEachOtherItem calls visit(i) for the items 0 to ButMouse's upper bound but `except` (-1 for
// none) that may have something to hide: their frame pieces, and with withArrow their arrow
// highlight. A scene may pass over items with nothing showing.
//
// Sections: the arrays; the highlight groups; the handlers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace corvane::chrome {

// ---- The arrays ----------------------------------------------------------------------------

enum HoverArray {
    TabMouse,
    TabCenter,
    TabCenterOver,
    TabLeftOver,
    TabRightOver,
    CatMouse,
    CatCenterOn,
    CatLeftOn,
    CatRightOn,
    CatDlg,
    CatDlgOn,
    CatDlgOver,
    ButMouse,
    ButtonLeft,
    ButtonRight,
    ButtonCenter,
    GlipOff,
    GlipOn,
    TBMouse,
    RibbonTopOver,
    HoverArrayCount
};

inline constexpr const char* HoverArrayNames[HoverArrayCount] = {
    "TabMouse",      "Tab_center",    "Tab_center_over", "Tab_left_over", "Tab_right_over",
    "CatMouse",      "Cat_Center_on", "Cat_Left_on",     "Cat_Right_on",  "Cat_Dlg",
    "Cat_Dlg_on",    "Cat_Dlg_over",  "ButMouse",        "Button_left",   "Button_right",
    "Button_center", "Glip_off",      "Glip_on",         "TBMouse",       "RibbonTop_over"};

// ---- The highlight groups ------------------------------------------------------------------

template <class Scene>
void hideAll(Scene& s, std::initializer_list<const char*> singles) {
    for (const char* name : singles) s.show(name, false);
}

// A category has a launcher when its normal launcher mark shows.
template <class Scene>
bool hasLauncher(Scene& s, int i) {
    return s.shown(CatDlg, i);
}

// An item has a drop-down arrow when its normal arrow mark shows.
template <class Scene>
bool hasArrow(Scene& s, int i) {
    return s.shown(GlipOff, i);
}

template <class Scene>
void hideTabHover(Scene& s, int i) {
    s.show(TabCenterOver, i, false);
    s.show(TabLeftOver, i, false);
    s.show(TabRightOver, i, false);
}

template <class Scene>
void clearTabHover(Scene& s) {
    const int top = s.upperBound(TabMouse);
    for (int i = 0; i <= top; ++i) hideTabHover(s, i);
}

template <class Scene>
void hideCategoryHighlight(Scene& s, int i) {
    s.show(CatCenterOn, i, false);
    s.show(CatLeftOn, i, false);
    s.show(CatRightOn, i, false);
    if (hasLauncher(s, i)) {
        s.show(CatDlgOn, i, false);
        s.show(CatDlgOver, i, false);
    }
}

template <class Scene>
void clearCategoryHighlight(Scene& s) {
    const int top = s.upperBound(CatMouse);
    for (int i = 0; i <= top; ++i) hideCategoryHighlight(s, i);
}

// The item hover is the item's frame: its normal pieces show only under the pointer.
template <class Scene>
void hideItemHover(Scene& s, int i) {
    s.show(ButtonLeft, i, false);
    s.show(ButtonRight, i, false);
    s.show(ButtonCenter, i, false);
}

template <class Scene>
void clearItemHover(Scene& s) {
    s.forEachOtherItem(-1, false, [&](int i) { hideItemHover(s, i); });
}

template <class Scene>
void clearTopButtonHover(Scene& s) {
    const int top = s.upperBound(TBMouse);
    for (int i = 0; i <= top; ++i) s.show(RibbonTopOver, i, false);
}

// The launcher's own hover goes out wherever the pointer is on the ribbon body; the category's
// highlight around it stays.
template <class Scene>
void hideLauncherHovers(Scene& s) {
    const int top = s.upperBound(CatMouse);
    for (int i = 0; i <= top; ++i) {
        if (hasLauncher(s, i)) s.show(CatDlgOver, i, false);
    }
}

template <class Scene>
void clearEveryHighlight(Scene&& s) {
    clearTabHover(s);
    clearCategoryHighlight(s);
    clearItemHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon", "ButtonRibbonover",
                "ButtonRibbonon"});
}

// ---- The handlers --------------------------------------------------------------------------

// The active tab shows its own pictures, so it gets no hover frame; every other tab loses its.
template <class Scene>
void hoverTab(Scene&& s, int16_t k) {
    const int top = s.upperBound(TabMouse);
    for (int i = 0; i <= top; ++i) {
        if (i != k) {
            hideTabHover(s, i);
        } else if (!s.shown(TabCenter, k)) {
            s.show(TabCenterOver, k, true);
            s.show(TabLeftOver, k, true);
            s.show(TabRightOver, k, true);
        }
    }
    clearCategoryHighlight(s);
    clearItemHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon", "ButtonRibbonover",
                "ButtonRibbonon"});
}

// A category already highlighted is left as it is, launcher included.
template <class Scene>
void hoverCategory(Scene&& s, int16_t k) {
    const int top = s.upperBound(CatMouse);
    for (int i = 0; i <= top; ++i) {
        if (i != k) {
            hideCategoryHighlight(s, i);
        } else if (!s.shown(CatCenterOn, k)) {
            s.show(CatCenterOn, k, true);
            s.show(CatLeftOn, k, true);
            s.show(CatRightOn, k, true);
            if (hasLauncher(s, k)) s.show(CatDlgOn, k, true);
        }
        if (hasLauncher(s, i)) s.show(CatDlgOver, i, false);
    }
    clearItemHover(s);
    clearTabHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon", "ButtonRibbonover",
                "ButtonRibbonon"});
}

// The launcher's hover picture lies over it and takes the click; the category stays lit.
template <class Scene>
void hoverLauncher(Scene&& s, int16_t k) {
    s.show(CatDlgOver, k, true);
    clearItemHover(s);
}

// The arrow highlight belongs to no group: only moving onto another item puts it out, so it
// stays on when the pointer leaves the item for the background.
template <class Scene>
void hoverItem(Scene&& s, int16_t k) {
    // Other items: each hides its frame and, when its arrow mark shows, its arrow highlight.
    s.forEachOtherItem(k, true, [&](int i) {
        hideItemHover(s, i);
        if (hasArrow(s, i)) s.show(GlipOn, i, false);
    });
    if (!s.shown(ButtonLeft, k)) {
        s.show(ButtonLeft, k, true);
        s.show(ButtonCenter, k, true);
        s.show(ButtonRight, k, true);
        if (hasArrow(s, k)) s.show(GlipOn, k, true);
    }
    hideLauncherHovers(s);
    clearTabHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon", "ButtonRibbonover",
                "ButtonRibbonon"});
}

template <class Scene>
void hoverTopButton(Scene&& s, int16_t k) {
    clearTopButtonHover(s);
    s.show(RibbonTopOver, k, true);
    clearTabHover(s);
    clearItemHover(s);
    clearCategoryHighlight(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon", "ButtonRibbonover",
                "ButtonRibbonon"});
}

// Moving with the button held replaces the pressed picture by the hover picture.
template <class Scene>
void hoverApplicationButton(Scene&& s) {
    s.show("ButtonRibbonover", true);
    s.show("ButtonRibbonon", false);
    clearCategoryHighlight(s);
    clearTabHover(s);
    clearItemHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon"});
}

// The highlight lies over the normal picture and takes the click.
template <class Scene>
void hoverWindowButton(Scene&& s, std::string_view highlight) {
    for (const char* name : {"Minon", "Maxon", "Endon"}) s.show(name, name == highlight);
    clearTabHover(s);
    clearCategoryHighlight(s);
    clearItemHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "ButtonRibbonover", "ButtonRibbonon"});
}

template <class Scene>
void hoverCustomMenu(Scene&& s) {
    s.show("RibbonTopCustom_over", true);
    clearCategoryHighlight(s);
    clearTabHover(s);
    clearItemHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"ButtonRibbonover", "ButtonRibbonon", "Endon", "Maxon", "Minon"});
}

}  // namespace corvane::chrome
