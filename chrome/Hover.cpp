// Hover highlighting: the mouse-move handlers of the main control. There is no timer and no
// highlight state of its own: the handler of the element under the pointer shows that element's
// highlight and hides the highlight groups of every other kind of element, and the reset areas
// hide everything.
//
// Sections: element steps; the highlight groups; the handlers; wiring.
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "host/Surface.h"

namespace corvane::core {

namespace {

using host::ElementArray;
using host::Surface;

// ---- Element steps -------------------------------------------------------------------------

// The element arrays the handlers touch.
enum Arr {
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
    ArrCount
};

constexpr const char* ArrNames[ArrCount] = {
    "TabMouse",      "Tab_center",    "Tab_center_over", "Tab_left_over", "Tab_right_over",
    "CatMouse",      "Cat_Center_on", "Cat_Left_on",     "Cat_Right_on",  "Cat_Dlg",
    "Cat_Dlg_on",    "Cat_Dlg_over",  "ButMouse",        "Button_left",   "Button_right",
    "Button_center", "Glip_off",      "Glip_on",         "TBMouse",       "RibbonTop_over"};

// One handler call's view of the surface: an array is looked up by name the first time the call
// needs it and kept for the rest of the call, so a walk over many members hashes no names.
class Scene {
public:
    explicit Scene(Surface& s) : surface_(s) {}
    Surface& surface() { return surface_; }
    ElementArray& array(Arr id) {
        ElementArray*& a = arrays_[id];
        if (!a) a = &surface_.array(ArrNames[id]);
        return *a;
    }

private:
    Surface& surface_;
    ElementArray* arrays_[ArrCount] = {};
};

// A member that is not loaded is recorded as a skipped step without raising and catching the
// host error, which would dominate a walk over a ribbon with many gaps.
void skipMissing(StepLocation loc = StepLocation::current()) {
    skipStep(host::err::ElementNotLoaded, loc);
}

// Each visibility change is a step of its own: a member that is not loaded skips that change
// only, so the walks below go over gaps without complaint. Setting the visibility it already
// has costs nothing in the element layer.
void show(Scene& sc, Arr id, int i, bool visible) {
    ElementArray& a = sc.array(id);
    if (!a.exists(i)) return skipMissing();
    step([&] { a[i].setVisible(visible); });
}

void show(Scene& sc, const char* name, bool visible) {
    step([&] { sc.surface().single(name).setVisible(visible); });
}

void hideAll(Scene& sc, std::initializer_list<const char*> singles) {
    for (const char* name : singles) show(sc, name, false);
}

// Whether member i is visible; a member that is not loaded counts as hidden, so the steps that
// depend on it are skipped.
bool shown(Scene& sc, Arr id, int i) {
    ElementArray& a = sc.array(id);
    if (!a.exists(i)) {
        skipMissing();
        return false;
    }
    return a[i].visible();
}

// The highest member index of a hit-area array, read once before a walk over it.
int upperBound(Scene& sc, Arr id) {
    return sc.array(id).ubound();
}

// A category has a launcher when its normal launcher mark shows.
bool hasLauncher(Scene& sc, int i) {
    return shown(sc, CatDlg, i);
}

// An item has a drop-down arrow when its normal arrow mark shows.
bool hasArrow(Scene& sc, int i) {
    return shown(sc, GlipOff, i);
}

// ---- The highlight groups ------------------------------------------------------------------

void hideTabHover(Scene& s, int i) {
    show(s, TabCenterOver, i, false);
    show(s, TabLeftOver, i, false);
    show(s, TabRightOver, i, false);
}

void clearTabHover(Scene& s) {
    const int top = upperBound(s, TabMouse);
    for (int i = 0; i <= top; ++i) hideTabHover(s, i);
}

void hideCategoryHighlight(Scene& s, int i) {
    show(s, CatCenterOn, i, false);
    show(s, CatLeftOn, i, false);
    show(s, CatRightOn, i, false);
    if (hasLauncher(s, i)) {
        show(s, CatDlgOn, i, false);
        show(s, CatDlgOver, i, false);
    }
}

void clearCategoryHighlight(Scene& s) {
    const int top = upperBound(s, CatMouse);
    for (int i = 0; i <= top; ++i) hideCategoryHighlight(s, i);
}

// The item hover is the item's frame: its normal pieces show only under the pointer.
void hideItemHover(Scene& s, int i) {
    show(s, ButtonLeft, i, false);
    show(s, ButtonRight, i, false);
    show(s, ButtonCenter, i, false);
}

// The walks over every item, 0 to top but `except`, touch only the items where a piece to hide
// shows: the others hold nothing to change. What the full walk would record for them is still
// recorded: each of their members that is not loaded counts as a skipped step.

// Word w of a member bit set; words past its end are clear.
uint64_t word(const std::vector<uint64_t>& bits, size_t w) {
    return w < bits.size() ? bits[w] : 0;
}

// The indices 0 to top of word w, less `except`.
uint64_t walkMask(size_t w, int top, int except) {
    const size_t first = w * 64;
    uint64_t mask = ~uint64_t(0);
    if (size_t(top) < first + 63) mask = (uint64_t(2) << (size_t(top) - first)) - 1;
    if (except >= 0 && size_t(except) / 64 == w) mask &= ~(uint64_t(1) << (size_t(except) % 64));
    return mask;
}

void recordMissing(int count) {
    for (int i = 0; i < count; ++i) skipMissing();
}

// Runs visit(i) for each index in the walk where `shows` has a bit, in ascending order, and
// records `missing(w, mask)` skipped steps for the indices of word w in mask it passes over.
template <class Shows, class Missing, class Visit>
void walkShown(int top, int except, Shows shows, Missing missing, Visit visit) {
    if (top < 0) return;
    const size_t words = size_t(top) / 64 + 1;
    for (size_t w = 0; w < words; ++w) {
        const uint64_t mask = walkMask(w, top, except);
        uint64_t visitBits = shows(w) & mask;
        recordMissing(missing(w, mask & ~visitBits));
        while (visitBits) {
            visit(int(w * 64) + std::countr_zero(visitBits));
            visitBits &= visitBits - 1;
        }
    }
}

int notLoaded(Scene& s, Arr id, size_t w, uint64_t mask) {
    return std::popcount(mask & ~word(s.array(id).loadedBits(), w));
}

void clearItemHover(Scene& s) {
    const std::vector<uint64_t>& left = s.array(ButtonLeft).shownBits();
    const std::vector<uint64_t>& right = s.array(ButtonRight).shownBits();
    const std::vector<uint64_t>& center = s.array(ButtonCenter).shownBits();
    walkShown(
        upperBound(s, ButMouse), -1,
        [&](size_t w) { return word(left, w) | word(right, w) | word(center, w); },
        [&](size_t w, uint64_t mask) {
            return notLoaded(s, ButtonLeft, w, mask) + notLoaded(s, ButtonRight, w, mask) +
                   notLoaded(s, ButtonCenter, w, mask);
        },
        [&](int i) { hideItemHover(s, i); });
}

void clearTopButtonHover(Scene& s) {
    const int top = upperBound(s, TBMouse);
    for (int i = 0; i <= top; ++i) show(s, RibbonTopOver, i, false);
}

// The launcher's own hover goes out wherever the pointer is on the ribbon body; the category's
// highlight around it stays.
void hideLauncherHovers(Scene& s) {
    const int top = upperBound(s, CatMouse);
    for (int i = 0; i <= top; ++i) {
        if (hasLauncher(s, i)) show(s, CatDlgOver, i, false);
    }
}

// ---- The handlers --------------------------------------------------------------------------

// The active tab shows its own pictures, so it gets no hover frame; every other tab loses its.
void hoverTab(Scene s, int16_t k) {
    const int top = upperBound(s, TabMouse);
    for (int i = 0; i <= top; ++i) {
        if (i != k) {
            hideTabHover(s, i);
        } else if (!shown(s, TabCenter, k)) {
            show(s, TabCenterOver, k, true);
            show(s, TabLeftOver, k, true);
            show(s, TabRightOver, k, true);
        }
    }
    clearCategoryHighlight(s);
    clearItemHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon", "ButtonRibbonover",
                "ButtonRibbonon"});
}

// A category already highlighted is left as it is, launcher included.
void hoverCategory(Scene s, int16_t k) {
    const int top = upperBound(s, CatMouse);
    for (int i = 0; i <= top; ++i) {
        if (i != k) {
            hideCategoryHighlight(s, i);
        } else if (!shown(s, CatCenterOn, k)) {
            show(s, CatCenterOn, k, true);
            show(s, CatLeftOn, k, true);
            show(s, CatRightOn, k, true);
            if (hasLauncher(s, k)) show(s, CatDlgOn, k, true);
        }
        if (hasLauncher(s, i)) show(s, CatDlgOver, i, false);
    }
    clearItemHover(s);
    clearTabHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon", "ButtonRibbonover",
                "ButtonRibbonon"});
}

// The launcher's hover picture lies over it and takes the click; the category stays lit.
void hoverLauncher(Scene s, int16_t k) {
    show(s, CatDlgOver, k, true);
    clearItemHover(s);
}

// The arrow highlight belongs to no group: only moving onto another item puts it out, so it
// stays on when the pointer leaves the item for the background.
void hoverItem(Scene s, int16_t k) {
    // Other items: each hides its frame and, when its arrow mark shows, its arrow highlight.
    const std::vector<uint64_t>& left = s.array(ButtonLeft).shownBits();
    const std::vector<uint64_t>& right = s.array(ButtonRight).shownBits();
    const std::vector<uint64_t>& center = s.array(ButtonCenter).shownBits();
    const std::vector<uint64_t>& arrowOn = s.array(GlipOn).shownBits();
    const std::vector<uint64_t>& arrowOff = s.array(GlipOff).shownBits();
    walkShown(
        upperBound(s, ButMouse), k,
        [&](size_t w) {
            return word(left, w) | word(right, w) | word(center, w) |
                   (word(arrowOn, w) & word(arrowOff, w));
        },
        [&](size_t w, uint64_t mask) {
            // An arrow mark that shows over a highlight that is not loaded fails the hide.
            const uint64_t arrowShown = word(arrowOff, w) & mask;
            return notLoaded(s, ButtonLeft, w, mask) + notLoaded(s, ButtonRight, w, mask) +
                   notLoaded(s, ButtonCenter, w, mask) + notLoaded(s, GlipOff, w, mask) +
                   notLoaded(s, GlipOn, w, arrowShown);
        },
        [&](int i) {
            hideItemHover(s, i);
            if (hasArrow(s, i)) show(s, GlipOn, i, false);
        });
    if (!shown(s, ButtonLeft, k)) {
        show(s, ButtonLeft, k, true);
        show(s, ButtonCenter, k, true);
        show(s, ButtonRight, k, true);
        if (hasArrow(s, k)) show(s, GlipOn, k, true);
    }
    hideLauncherHovers(s);
    clearTabHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon", "ButtonRibbonover",
                "ButtonRibbonon"});
}

void hoverTopButton(Scene s, int16_t k) {
    clearTopButtonHover(s);
    show(s, RibbonTopOver, k, true);
    clearTabHover(s);
    clearItemHover(s);
    clearCategoryHighlight(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon", "ButtonRibbonover",
                "ButtonRibbonon"});
}

// Moving with the button held replaces the pressed picture by the hover picture.
void hoverApplicationButton(Scene s) {
    show(s, "ButtonRibbonover", true);
    show(s, "ButtonRibbonon", false);
    clearCategoryHighlight(s);
    clearTabHover(s);
    clearItemHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "Endon", "Maxon", "Minon"});
}

// The highlight lies over the normal picture and takes the click (chrome/WindowButtons.cpp).
void hoverWindowButton(Scene s, const char* highlight) {
    for (const char* name : {"Minon", "Maxon", "Endon"}) {
        show(s, name, name == std::string_view(highlight));
    }
    clearTabHover(s);
    clearCategoryHighlight(s);
    clearItemHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"RibbonTopCustom_over", "ButtonRibbonover", "ButtonRibbonon"});
}

void hoverCustomMenu(Scene s) {
    show(s, "RibbonTopCustom_over", true);
    clearCategoryHighlight(s);
    clearTabHover(s);
    clearItemHover(s);
    clearTopButtonHover(s);
    hideAll(s, {"ButtonRibbonover", "ButtonRibbonon", "Endon", "Maxon", "Minon"});
}

void clearEveryHighlight(Scene s) {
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
    onMove("TabMouse", [s](int16_t k, const host::MouseEvent&) { hoverTab(Scene(*s), k); });
    onMove("CatMouse", [s](int16_t k, const host::MouseEvent&) { hoverCategory(Scene(*s), k); });
    onMove("Cat_Dlg_on", [s](int16_t k, const host::MouseEvent&) { hoverLauncher(Scene(*s), k); });
    onMove("ButMouse", [s](int16_t k, const host::MouseEvent&) { hoverItem(Scene(*s), k); });
    onMove("TBMouse", [s](int16_t k, const host::MouseEvent&) { hoverTopButton(Scene(*s), k); });
    onMove("ButtonRibbon",
           [s](int16_t, const host::MouseEvent&) { hoverApplicationButton(Scene(*s)); });
    onMove("Minoff",
           [s](int16_t, const host::MouseEvent&) { hoverWindowButton(Scene(*s), "Minon"); });
    onMove("Maxoff",
           [s](int16_t, const host::MouseEvent&) { hoverWindowButton(Scene(*s), "Maxon"); });
    onMove("Endoff",
           [s](int16_t, const host::MouseEvent&) { hoverWindowButton(Scene(*s), "Endon"); });
    onMove("RibbonTopCustom",
           [s](int16_t, const host::MouseEvent&) { hoverCustomMenu(Scene(*s)); });
    for (const char* reset : {"RibbonTopRight", "Barra2", "BarraLeft", "BarraRight"}) {
        onMove(reset, [s](int16_t, const host::MouseEvent&) { clearEveryHighlight(Scene(*s)); });
    }
    // The title bar moves the form first when it is being dragged.
    onMove("Barra", [this, s](int16_t, const host::MouseEvent& e) {
        dragParentForm(e.x, e.y);
        clearEveryHighlight(Scene(*s));
    });
}

}  // namespace corvane::core
