// Hover highlighting: the mouse-move handlers of the main control. There is no timer and no
// highlight state of its own: the handler of the element under the pointer shows that element's
// highlight and hides the highlight groups of every other kind of element, and the reset areas
// hide everything.
//
// Sections: element steps; the highlight groups; the handlers; wiring.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "host/Surface.h"

namespace corvane::core {

namespace {

using host::Surface;

// ---- Element steps -------------------------------------------------------------------------

// Each visibility change is a step of its own: a member that is not loaded skips that change
// only, so the walks below go over gaps without complaint.
void show(Surface& s, const char* name, int i, bool visible) {
    step([&] { s.array(name)[i].setVisible(visible); });
}

void show(Surface& s, const char* name, bool visible) {
    step([&] { s.single(name).setVisible(visible); });
}

void hideAll(Surface& s, std::initializer_list<const char*> singles) {
    for (const char* name : singles) show(s, name, false);
}

// Whether member i is visible; a member that is not loaded counts as hidden, so the steps that
// depend on it are skipped.
bool shown(Surface& s, const char* name, int i) {
    bool visible = false;
    step([&] { visible = s.array(name)[i].visible(); });
    return visible;
}

// The highest member index of a hit-area array, read once before a walk over it.
int upperBound(Surface& s, const char* name) {
    int top = -1;
    step([&] { top = s.array(name).ubound(); });
    return top;
}

// A category has a launcher when its normal launcher mark shows.
bool hasLauncher(Surface& s, int i) {
    return shown(s, "Cat_Dlg", i);
}

// An item has a drop-down arrow when its normal arrow mark shows.
bool hasArrow(Surface& s, int i) {
    return shown(s, "Glip_off", i);
}

// ---- The highlight groups ------------------------------------------------------------------

void hideTabHover(Surface& s, int i) {
    show(s, "Tab_center_over", i, false);
    show(s, "Tab_left_over", i, false);
    show(s, "Tab_right_over", i, false);
}

void clearTabHover(Surface& s) {
    const int top = upperBound(s, "TabMouse");
    for (int i = 0; i <= top; ++i) hideTabHover(s, i);
}

void hideCategoryHighlight(Surface& s, int i) {
    show(s, "Cat_Center_on", i, false);
    show(s, "Cat_Left_on", i, false);
    show(s, "Cat_Right_on", i, false);
    if (hasLauncher(s, i)) {
        show(s, "Cat_Dlg_on", i, false);
        show(s, "Cat_Dlg_over", i, false);
    }
}

void clearCategoryHighlight(Surface& s) {
    const int top = upperBound(s, "CatMouse");
    for (int i = 0; i <= top; ++i) hideCategoryHighlight(s, i);
}

// The item hover is the item's frame: its normal pieces show only under the pointer.
void hideItemHover(Surface& s, int i) {
    show(s, "Button_left", i, false);
    show(s, "Button_right", i, false);
    show(s, "Button_center", i, false);
}

void clearItemHover(Surface& s) {
    const int top = upperBound(s, "ButMouse");
    for (int i = 0; i <= top; ++i) hideItemHover(s, i);
}

void clearTopButtonHover(Surface& s) {
    const int top = upperBound(s, "TBMouse");
    for (int i = 0; i <= top; ++i) show(s, "RibbonTop_over", i, false);
}

// The launcher's own hover goes out wherever the pointer is on the ribbon body; the category's
// highlight around it stays.
void hideLauncherHovers(Surface& s) {
    const int top = upperBound(s, "CatMouse");
    for (int i = 0; i <= top; ++i) {
        if (hasLauncher(s, i)) show(s, "Cat_Dlg_over", i, false);
    }
}

// ---- The handlers --------------------------------------------------------------------------

// The active tab shows its own pictures, so it gets no hover frame; every other tab loses its.
void hoverTab(Surface& s, int16_t k) {
    const int top = upperBound(s, "TabMouse");
    for (int i = 0; i <= top; ++i) {
        if (i != k) {
            hideTabHover(s, i);
        } else if (!shown(s, "Tab_center", k)) {
            show(s, "Tab_center_over", k, true);
            show(s, "Tab_left_over", k, true);
            show(s, "Tab_right_over", k, true);
        }
    }
    clearCategoryHighlight(s);
    clearItemHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon", "ButtonRibbonover",
                "ButtonRibbonon"});
}

// A category already highlighted is left as it is, launcher included.
void hoverCategory(Surface& s, int16_t k) {
    const int top = upperBound(s, "CatMouse");
    for (int i = 0; i <= top; ++i) {
        if (i != k) {
            hideCategoryHighlight(s, i);
        } else if (!shown(s, "Cat_Center_on", k)) {
            show(s, "Cat_Center_on", k, true);
            show(s, "Cat_Left_on", k, true);
            show(s, "Cat_Right_on", k, true);
            if (hasLauncher(s, k)) show(s, "Cat_Dlg_on", k, true);
        }
        if (hasLauncher(s, i)) show(s, "Cat_Dlg_over", i, false);
    }
    clearItemHover(s);
    clearTabHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon", "ButtonRibbonover",
                "ButtonRibbonon"});
}

// The launcher's hover picture lies over it and takes the click; the category stays lit.
void hoverLauncher(Surface& s, int16_t k) {
    show(s, "Cat_Dlg_over", k, true);
    clearItemHover(s);
}

// The arrow highlight belongs to no group: only moving onto another item puts it out, so it
// stays on when the pointer leaves the item for the background.
void hoverItem(Surface& s, int16_t k) {
    const int top = upperBound(s, "ButMouse");
    for (int i = 0; i <= top; ++i) {
        if (i == k) continue;
        hideItemHover(s, i);
        if (hasArrow(s, i)) show(s, "Glip_on", i, false);
    }
    if (!shown(s, "Button_left", k)) {
        show(s, "Button_left", k, true);
        show(s, "Button_center", k, true);
        show(s, "Button_right", k, true);
        if (hasArrow(s, k)) show(s, "Glip_on", k, true);
    }
    hideLauncherHovers(s);
    clearTabHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon", "ButtonRibbonover",
                "ButtonRibbonon"});
}

void hoverTopButton(Surface& s, int16_t k) {
    clearTopButtonHover(s);
    show(s, "RibbonTop_over", k, true);
    clearTabHover(s);
    clearItemHover(s);
    clearCategoryHighlight(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon", "ButtonRibbonover",
                "ButtonRibbonon"});
}

// Moving with the button held replaces the pressed picture by the hover picture.
void hoverApplicationButton(Surface& s) {
    show(s, "ButtonRibbonover", true);
    show(s, "ButtonRibbonon", false);
    clearCategoryHighlight(s);
    clearTabHover(s);
    clearItemHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon"});
}

// The highlight lies over the normal picture and takes the click (chrome/WindowButtons.cpp).
void hoverWindowButton(Surface& s, const char* highlight) {
    for (const char* name : {"Minon", "Maxon", "Endon"}) {
        show(s, name, name == std::string_view(highlight));
    }
    clearTabHover(s);
    clearCategoryHighlight(s);
    clearItemHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "ButtonRibbonover", "ButtonRibbonon"});
}

void hoverCustomMenu(Surface& s) {
    show(s, "RibbonTopCustom_over", true);
    clearCategoryHighlight(s);
    clearTabHover(s);
    clearItemHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"ButtonRibbonover", "ButtonRibbonon", "Endon", "Maxon", "Minon"});
}

void clearEveryHighlight(Surface& s) {
    clearTabHover(s);
    clearCategoryHighlight(s);
    clearItemHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon", "ButtonRibbonover",
                "ButtonRibbonon"});
}

}  // namespace

// ---- Wiring --------------------------------------------------------------------------------

// The handlers find every element by name when they run, so a host handler that rebuilt the
// ribbon in between leaves nothing stale behind.
void DEREdededUriderav::wireHover() {
    host::Surface* s = surface_.get();
    auto onMove = [s](const char* name, auto handler) {
        s->addMouseHandler(name, [handler](int16_t index, const host::MouseEvent& e) {
            if (e.kind == host::MouseEventKind::Move) handler(index, e);
        });
    };
    onMove("TabMouse", [s](int16_t k, const host::MouseEvent&) { hoverTab(*s, k); });
    onMove("CatMouse", [s](int16_t k, const host::MouseEvent&) { hoverCategory(*s, k); });
    onMove("Cat_Dlg_on", [s](int16_t k, const host::MouseEvent&) { hoverLauncher(*s, k); });
    onMove("ButMouse", [s](int16_t k, const host::MouseEvent&) { hoverItem(*s, k); });
    onMove("TBMouse", [s](int16_t k, const host::MouseEvent&) { hoverTopButton(*s, k); });
    onMove("ButtonRibbon", [s](int16_t, const host::MouseEvent&) { hoverApplicationButton(*s); });
    onMove("Minoff", [s](int16_t, const host::MouseEvent&) { hoverWindowButton(*s, "Minon"); });
    onMove("Maxoff", [s](int16_t, const host::MouseEvent&) { hoverWindowButton(*s, "Maxon"); });
    onMove("Endoff", [s](int16_t, const host::MouseEvent&) { hoverWindowButton(*s, "Endon"); });
    onMove("RibbonTopCustom", [s](int16_t, const host::MouseEvent&) { hoverCustomMenu(*s); });
    for (const char* reset : {"RibbonTopRight", "Barra2", "BarraLeft", "BarraRight"}) {
        onMove(reset, [s](int16_t, const host::MouseEvent&) { clearEveryHighlight(*s); });
    }
    // The title bar moves the form first when it is being dragged.
    onMove("Barra", [this, s](int16_t, const host::MouseEvent& e) {
        dragParentForm(e.x, e.y);
        clearEveryHighlight(*s);
    });
}

}  // namespace corvane::core
