// The layout pass of the main control: LayoutCategories rebuilds the ribbon body (the categories
// of the active tab, side by side, each framed around its row of items) from the control state,
// and Refresh lays out the tab strip and the body under the window-update lock.
//
// Sections: the steps of the pass; Refresh; LayoutCategories, now or when the scene is next read.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BodyArrays.h"
#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "host/HostError.h"

namespace corvane::layout {

namespace {

using core::CategoryElementArrays;
using core::ItemElementArrays;
using core::step;

// ---- The steps of the pass -----------------------------------------------------------------

// Where the first frame's left edge lies.
constexpr float FirstFrameLeft = 120;
// The launcher overlaps the right edge piece by this much and sits this far above the frame's
// lower edge.
constexpr float LauncherOverlap = 15;
constexpr float LauncherBottomGap = 60;

// What the pass keeps of a category of the active tab.
struct SelectedCategory {
    std::string ID;
    std::string Caption;
    std::string Tab;
    bool DlgButton = false;
    std::string ToolTip;
};

// The record at a position the counter allows; error 9 where the list holds none.
const core::CategoryRecord& categoryAt(const core::ControlState& st, int index) {
    if (index < 0 || index >= int(st.categories.size())) {
        throw host::HostError(host::err::SubscriptOutOfRange);
    }
    return st.categories[size_t(index)];
}

// The launcher flag from its stored text; a text that does not read as a boolean is false.
bool readsTrue(const std::string& text) {
    bool value = false;
    step([&] { value = host::Variant(text).toBool(); });
    return value;
}

// A twips value as the 16-bit integer it rounds to (halves to even); error 6 beyond 16 bits.
int16_t toInteger16(float twips) {
    return host::Variant(twips).toInteger();
}

// The categories of the active tab, in list order. The link is compared exactly, and an empty
// active tab or an empty link selects nothing. The tab list is not consulted.
std::vector<SelectedCategory> selectCategories(const core::ControlState& st) {
    std::vector<SelectedCategory> selected;
    for (int i = 0; i < st.categoryCount; ++i) {
        step([&] {
            const core::CategoryRecord& c = categoryAt(st, i);
            if (st.activeTabId.empty() || c.Tab.empty() || c.Tab != st.activeTabId) return;
            // The selection counts in 16 bits.
            if (selected.size() >= 32767) throw host::HostError(host::err::Overflow);
            selected.push_back({c.ID, c.Caption, c.Tab, readsTrue(c.DlgButton), c.ToolTip});
        });
    }
    return selected;
}

// The run-time category members index by index up to CatMouse's upper bound, then the run-time
// item members up to Button_center's.
void unloadRunTimeMembers(core::BodyArrays& body) {
    int16_t catTop = 0;
    step([&] { catTop = body.cat.mouse.ubound(); });
    for (int i = 1; i <= catTop; ++i) {
        for (host::ElementArray* a : body.cat.all) step([&] { a->unload(i); });
    }
    int16_t itemTop = 0;
    step([&] { itemTop = body.item.center.ubound(); });
    for (int i = 1; i <= itemTop; ++i) {
        for (host::ElementArray* a : body.item.all) step([&] { a->unload(i); });
    }
}

// The first category and the first item use the design members again.
void hideDesignMembers(core::BodyArrays& body) {
    CategoryElementArrays& cat = body.cat;
    ItemElementArrays& item = body.item;
    for (host::ElementArray* a :
         {&item.left,   &item.center,  &item.right,    &item.caption,  &item.icon,    &item.text,
          &item.txtBox, &item.cboBox,  &item.datePick, &item.progBar,  &item.mouse,   &cat.leftOff,
          &cat.leftOn,  &cat.rightOff, &cat.rightOn,   &cat.centerOff, &cat.centerOn, &cat.caption,
          &cat.mouse,   &cat.dlg,      &cat.dlgOn,     &cat.dlgOver}) {
        step([&] { (*a)[0].setVisible(false); });
    }
}

// The frame's left edge: the first at a fixed place, every other one where the previous frame's
// right edge piece ends. Then the hit area, the caption (the label sizes itself) naming the
// category, and the centre piece after the left edge.
void startFrame(CategoryElementArrays& cat, int n, const SelectedCategory& c) {
    if (n > 0) {
        for (host::ElementArray* a : cat.all) step([&] { a->load(n); });
        step([&] { cat.leftOff[n].setLeft(cat.rightOff[n - 1].left() + cat.rightOff[n].width()); });
    } else {
        step([&] { cat.leftOff[n].setLeft(FirstFrameLeft); });
    }
    step([&] { cat.mouse[n].setLeft(cat.leftOff[n].left()); });
    step([&] { cat.caption[n].setCaption(c.Caption); });
    step([&] { cat.caption[n].setTag(c.ID); });
    step([&] { cat.centerOff[n].setLeft(cat.leftOff[n].left() + cat.leftOff[n].width()); });
}

// The centre piece takes the caption's width, with room for the launcher beside it, or the
// row's when that is wider. Under a wider row the caption is centred; otherwise caption and
// items start at the centre piece's left edge.
void fitFrameToRow(CategoryElementArrays& cat, int n, bool launcher, int16_t rowWidth) {
    if (launcher) {
        step([&] { cat.centerOff[n].setWidth(cat.caption[n].width() + cat.dlg[n].width()); });
    } else {
        step([&] { cat.centerOff[n].setWidth(cat.caption[n].width()); });
    }
    bool rowWider = false;
    if (!step([&] { rowWider = cat.centerOff[n].width() < float(rowWidth); })) return;
    if (rowWider) {
        step([&] { cat.centerOff[n].setWidth(float(rowWidth)); });
        step([&] {
            cat.caption[n].setLeft((cat.centerOff[n].width() - cat.caption[n].width()) / 2 +
                                   cat.centerOff[n].left());
        });
    } else {
        step([&] { cat.caption[n].setLeft(cat.centerOff[n].left()); });
    }
}

// The right edge, the hidden highlight pieces over the frame and the hit area's width; then the
// frame shows and is stacked.
void closeFrame(CategoryElementArrays& cat, int n) {
    step([&] { cat.rightOff[n].setLeft(cat.centerOff[n].left() + cat.centerOff[n].width()); });
    step([&] { cat.centerOn[n].setWidth(cat.centerOff[n].width()); });
    step([&] { cat.centerOn[n].setLeft(cat.centerOff[n].left()); });
    step([&] { cat.leftOn[n].setLeft(cat.leftOff[n].left()); });
    step([&] { cat.rightOn[n].setLeft(cat.rightOff[n].left()); });
    step([&] {
        cat.mouse[n].setWidth(cat.leftOff[n].width() + cat.rightOff[n].width() +
                              cat.centerOff[n].width());
    });
    for (host::ElementArray* a :
         {&cat.caption, &cat.centerOff, &cat.leftOff, &cat.rightOff, &cat.mouse}) {
        step([&] { (*a)[n].setVisible(true); });
    }
    for (host::ElementArray* a : {&cat.centerOff, &cat.leftOff, &cat.rightOff, &cat.centerOn,
                                  &cat.leftOn, &cat.rightOn, &cat.caption, &cat.mouse}) {
        step([&] { (*a)[n].bringToFront(); });
    }
}

// The launcher at the lower right corner, overlapping the right edge piece, its two highlight
// faces over it. Only its normal face shows, and only when the category has one; all three
// faces carry the tooltip either way.
void placeLauncher(CategoryElementArrays& cat, int n, const SelectedCategory& c) {
    step(
        [&] { cat.dlg[n].setLeft(cat.rightOff[n].left() - cat.dlg[n].width() + LauncherOverlap); });
    step([&] {
        cat.dlg[n].setTop(cat.rightOff[n].top() + cat.rightOff[n].height() -
                          (cat.dlg[n].height() + LauncherBottomGap));
    });
    for (host::ElementArray* a : {&cat.dlgOn, &cat.dlgOver}) {
        step([&] { (*a)[n].setLeft(cat.dlg[n].left()); });
        step([&] { (*a)[n].setTop(cat.dlg[n].top()); });
    }
    step([&] { cat.dlgOn[n].setVisible(false); });
    step([&] { cat.dlgOver[n].setVisible(false); });
    if (c.DlgButton) step([&] { cat.dlg[n].setVisible(true); });
    for (host::ElementArray* a : {&cat.dlg, &cat.dlgOn, &cat.dlgOver}) {
        step([&] { (*a)[n].bringToFront(); });
    }
    for (host::ElementArray* a : {&cat.dlg, &cat.dlgOn, &cat.dlgOver}) {
        step([&] { (*a)[n].setToolTip(c.ToolTip); });
    }
}

// Every hover and pressed face hidden, then each item stacked so that its hit area lies above
// its pictures and labels and every item above the frames.
void resetItems(ItemElementArrays& item) {
    int16_t itemLast = 0;
    step([&] { itemLast = item.mouse.ubound(); });
    for (int i = 0; i <= itemLast; ++i) {
        for (host::ElementArray* a : {&item.left, &item.right, &item.center, &item.leftOver,
                                      &item.rightOver, &item.centerOver}) {
            step([&] { (*a)[i].setVisible(false); });
            step([&] { (*a)[i].bringToFront(); });
        }
        for (host::ElementArray* a :
             {&item.icon, &item.text, &item.txtBox, &item.cboBox, &item.datePick, &item.progBar,
              &item.caption, &item.glipOff, &item.glipOn, &item.mouse}) {
            step([&] { (*a)[i].bringToFront(); });
        }
    }
}

}  // namespace

}  // namespace corvane::layout

namespace corvane::core {

// The control's own members: they run its other routines (the lock, the strip, the item
// placement, the combo refill) over its private state.

// ---- Refresh -------------------------------------------------------------------------------

// The control's own object has no window handle, so the lock is not taken and painting goes on;
// the release at the end removes any lock held in the process. Each step runs whatever the one
// before it did.
// The host asks for the layout now, so the pass runs at once, after any pass still waiting.
void DEREdededUriderav::Refresh() {
    surface_->settle();
    host::Variant self = ownObject();
    host::Flag lock = host::True;
    step([&] { FreezeWindow(self, lock); });
    step([&] { LayoutTabStrip(); });
    step([&] { runLayoutCategories(); });
    host::Flag unlock = host::False;
    step([&] { FreezeWindow(self, unlock); });
}

// ---- LayoutCategories, now or when the scene is next read -----------------------------------

// A pass may wait for the next read of the scene (the surface makes it then) and so replace the
// passes asked for in between, because a pass's result is its last word on everything it touches:
// - Over even groups (BodyArrays::even) a pass unloads every run-time member of the body first,
//   and loads each member it needs as a copy of the design member, so the members it leaves
//   depend on the state and on the design members, not on the previous pass.
// - The design members of the item arrays are only hidden and stacked; those of the category
//   arrays are placed anew by any pass that shows a category. A pass that shows none leaves them
//   as the last pass that did, which could be one that was put off. It never comes to that:
//   between a waiting pass and the next read only the calls that ask for a pass run (adding and
//   editing entries, which never make fewer categories show), since every other call makes the
//   waiting pass first; and when neither shows a category, both only unload, hide and stack the
//   same members the same way.
// - Every element the pass stacks it brings to the front, in the same order each time, and it
//   moves no other element, so the order after it does not depend on what it replaced either.
// - The pass makes no call to the host: nothing outside the control can count its runs. The text
//   metrics it measures with give the same answer every time.
// A pass over uneven groups could keep a member left over from before, so it runs at once.
void DEREdededUriderav::LayoutCategories() {
    if (bodyWaiting_) return;
    if (body_->even() && surface_->deferUpdate()) {
        bodyWaiting_ = true;
        return;
    }
    runLayoutCategories();
}

// The flags go down before the passes run, so that a pass asked for while they run runs then.
void DEREdededUriderav::runWaitingPasses() {
    if (stripWaiting_) {
        stripWaiting_ = false;
        LayoutTabStrip();
    }
    if (bodyWaiting_) {
        bodyWaiting_ = false;
        runLayoutCategories();
    }
}

void DEREdededUriderav::runLayoutCategories() {
    // Every caption the pass sets is measured: the category captions and each item's caption and
    // label text, kept measured from one pass to the next.
    metrics_->reserve(size_t(std::max<int16_t>(state_.categoryCount, 0)) +
                      2 * size_t(std::max<int16_t>(state_.itemCount, 0)));
    const auto selected = layout::selectCategories(state_);
    layout::unloadRunTimeMembers(*body_);
    layout::hideDesignMembers(*body_);

    // One frame per selected category, left to right. W is the row width PlaceItems gave, from
    // the centre piece's left edge as a 16-bit integer; when a category's items cannot be
    // placed it keeps the previous category's value.
    CategoryElementArrays& cat = body_->cat;
    int16_t W = 0;
    for (int n = 0; n < int(selected.size()); ++n) {
        const auto& c = selected[size_t(n)];
        layout::startFrame(cat, n, c);
        step([&] { W = PlaceItems(c.ID, layout::toInteger16(cat.centerOff[n].left())); });
        layout::fitFrameToRow(cat, n, c.DlgButton, W);
        layout::closeFrame(cat, n);
        layout::placeLauncher(cat, n, c);
    }

    layout::resetItems(body_->item);
    // The combo boxes were made again empty; refill them from the master list.
    step([&] { ComboBoxRefresh(); });
}

}  // namespace corvane::core
