// Hover highlighting on the main control: the shared hover rules (chrome/HoverRules.h) over a
// scene in which each visibility change is a step of its own, and their wiring to the hit areas.
//
// Sections: the guarded scene; the item walks; wiring.
#include <bit>
#include <cstdint>
#include <vector>

#include "chrome/HoverRules.h"
#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "host/Surface.h"

namespace corvane::chrome {

namespace {

using core::skipStep;
using core::step;
using core::StepLocation;
using host::ElementArray;
using host::Surface;

// ---- The item walks ------------------------------------------------------------------------

// The walks over every item, 0 to top but `except`, touch only the items where a piece to hide
// shows: the others hold nothing to change. What the full walk would record for them is still
// recorded: each of their members that is not loaded counts as a skipped step.

// A member that is not loaded is recorded as a skipped step without raising and catching the
// host error, which would dominate a walk over a ribbon with many gaps.
void skipMissing(StepLocation loc = StepLocation::current()) {
    skipStep(host::err::ElementNotLoaded, loc);
}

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

int notLoaded(ElementArray& a, size_t w, uint64_t mask) {
    return std::popcount(mask & ~word(a.loadedBits(), w));
}

// ---- The guarded scene ---------------------------------------------------------------------

// One handler call's view of the surface: an array is looked up by name the first time the call
// needs it and kept for the rest of the call, so a walk over many members hashes no names. Each
// visibility change is a step of its own: a member that is not loaded skips that change only,
// so the rules go over gaps without complaint. Setting the visibility an element already has
// costs nothing in the element layer.
class GuardedScene {
public:
    explicit GuardedScene(Surface& s) : surface_(s) {}

    void show(HoverArray id, int i, bool visible) {
        ElementArray& a = array(id);
        if (!a.exists(i)) return skipMissing();
        step([&] { a[i].setVisible(visible); });
    }

    void show(const char* name, bool visible) {
        step([&] { surface_.single(name).setVisible(visible); });
    }

    // A member that is not loaded counts as hidden, so the steps that depend on it are skipped.
    bool shown(HoverArray id, int i) {
        ElementArray& a = array(id);
        if (!a.exists(i)) {
            skipMissing();
            return false;
        }
        return a[i].visible();
    }

    int upperBound(HoverArray id) { return array(id).ubound(); }

    // An item is visited when one of its frame pieces shows, or with withArrow when its arrow
    // highlight shows over its arrow mark.
    template <class Visit>
    void forEachOtherItem(int except, bool withArrow, Visit visit) {
        ElementArray& left = array(ButtonLeft);
        ElementArray& right = array(ButtonRight);
        ElementArray& center = array(ButtonCenter);
        ElementArray& arrowOn = array(GlipOn);
        ElementArray& arrowOff = array(GlipOff);
        const std::vector<uint64_t>& leftShown = left.shownBits();
        const std::vector<uint64_t>& rightShown = right.shownBits();
        const std::vector<uint64_t>& centerShown = center.shownBits();
        const std::vector<uint64_t>& arrowOnShown = arrowOn.shownBits();
        const std::vector<uint64_t>& arrowOffShown = arrowOff.shownBits();
        walkShown(
            upperBound(ButMouse), except,
            [&](size_t w) {
                const uint64_t frame =
                    word(leftShown, w) | word(rightShown, w) | word(centerShown, w);
                if (!withArrow) return frame;
                return frame | (word(arrowOnShown, w) & word(arrowOffShown, w));
            },
            [&](size_t w, uint64_t mask) {
                const int frame = notLoaded(left, w, mask) + notLoaded(right, w, mask) +
                                  notLoaded(center, w, mask);
                if (!withArrow) return frame;
                // An arrow mark that shows over a highlight that is not loaded fails the hide.
                const uint64_t arrowShown = word(arrowOffShown, w) & mask;
                return frame + notLoaded(arrowOff, w, mask) + notLoaded(arrowOn, w, arrowShown);
            },
            visit);
    }

private:
    ElementArray& array(HoverArray id) {
        ElementArray*& a = arrays_[id];
        if (!a) a = &surface_.array(HoverArrayNames[id]);
        return *a;
    }

    Surface& surface_;
    ElementArray* arrays_[HoverArrayCount] = {};
};

}  // namespace

}  // namespace corvane::chrome

// ---- Wiring --------------------------------------------------------------------------------

namespace corvane::core {

// A member of the control: it registers on the control's own surface and reaches its drag
// routine. The handlers find every element by name when they run, so a host handler that rebuilt
// the ribbon in between leaves nothing stale behind.
void DEREdededUriderav::wireHover() {
    host::Surface* s = surface_.get();
    // Each move gets a scene of its own, so no array reference outlives the call.
    auto onMove = [s](const char* name, auto rule) {
        s->addMouseHandler(name, [s, rule](int16_t index, const host::MouseEvent& e) {
            if (e.kind != host::MouseEventKind::Move) return;
            rule(chrome::GuardedScene(*s), index);
        });
    };
    using Scene = chrome::GuardedScene;
    onMove("TabMouse", [](Scene&& sc, int16_t k) { chrome::hoverTab(sc, k); });
    onMove("CatMouse", [](Scene&& sc, int16_t k) { chrome::hoverCategory(sc, k); });
    onMove("Cat_Dlg_on", [](Scene&& sc, int16_t k) { chrome::hoverLauncher(sc, k); });
    onMove("ButMouse", [](Scene&& sc, int16_t k) { chrome::hoverItem(sc, k); });
    onMove("TBMouse", [](Scene&& sc, int16_t k) { chrome::hoverTopButton(sc, k); });
    onMove("ButtonRibbon", [](Scene&& sc, int16_t) { chrome::hoverApplicationButton(sc); });
    onMove("Minoff", [](Scene&& sc, int16_t) { chrome::hoverWindowButton(sc, "Minon"); });
    onMove("Maxoff", [](Scene&& sc, int16_t) { chrome::hoverWindowButton(sc, "Maxon"); });
    onMove("Endoff", [](Scene&& sc, int16_t) { chrome::hoverWindowButton(sc, "Endon"); });
    onMove("RibbonTopCustom", [](Scene&& sc, int16_t) { chrome::hoverCustomMenu(sc); });
    for (const char* reset : {"RibbonTopRight", "Barra2", "BarraLeft", "BarraRight"}) {
        onMove(reset, [](Scene&& sc, int16_t) { chrome::clearEveryHighlight(sc); });
    }
    // The title bar moves the form first when it is being dragged.
    s->addMouseHandler("Barra", [this, s](int16_t, const host::MouseEvent& e) {
        if (e.kind != host::MouseEventKind::Move) return;
        dragParentForm(e.x, e.y);
        chrome::clearEveryHighlight(chrome::GuardedScene(*s));
    });
}

}  // namespace corvane::core
