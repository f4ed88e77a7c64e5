// The tab list and the tab strip: adding, editing, renaming, finding and selecting tabs, and
// LayoutTabStrip, which rebuilds the tab strip group of elements from the tab records.
//
// Sections: caption preparation; AddTab, EditTab, RenameTab, TabSearch; TabSelect;
// LayoutTabStrip.
#include <string>
#include <string_view>
#include <vector>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "core/StepPolicy.h"
#include "core/TabStrip.h"
#include "core/TextRules.h"
#include "host/HostError.h"

namespace corvane::core {

namespace {

// The first half of a tab caption's preparation. Tab captions are shown as label captions, where
// a single "&" would mark an access key, so it is doubled to show as itself.
std::string escapedAndNormalised(std::string_view caption) {
    return NormalizeCaption(replaceAll(caption, "&", "&&"), "\\");
}

// A tab caption is one line in the strip.
std::string oneLine(std::string_view caption) {
    return replaceAll(caption, LineBreak, " ");
}

// The record at a position, or error 9 as for any subscript outside the list.
TabRecord& tabAt(ControlState& state, int position) {
    if (position < 0 || position >= state.tabCount || size_t(position) >= state.tabs.size()) {
        throw host::HostError(host::err::SubscriptOutOfRange);
    }
    return state.tabs[size_t(position)];
}

}  // namespace

// ---- AddTab, EditTab, RenameTab, TabSearch --------------------------------------------------

int32_t DEREdededUriderav::AddTab(std::string& zID, std::string& zCaption, host::Flag& zVisible) {
    // The first tab makes the active tab, which the body pass reads: a waiting body pass is
    // made first (with a strip waiting before it). A waiting strip alone reads no active tab.
    if (bodyWaiting_) surface_->settle();
    // A refused tab changes nothing.
    if (!IsPermitted(state_.UsePermissions, state_.Permissions, zID)) return 0;
    // The caller sees the escaped, normalised caption.
    step([&] { zCaption = escapedAndNormalised(zCaption); });
    // A full list takes no more tabs: the record would have no counter value, so the tab is
    // refused like one the permissions refuse and no existing record is touched.
    if (!state_.appendTab(TabRecord{zID, {}, host::False})) return 0;
    TabRecord& record = state_.tabs.back();
    // Caption on one line, written back, and the hit area's visibility.
    step([&] { zCaption = oneLine(zCaption); });
    step([&] { record.Caption = zCaption; });
    step([&] { record.Visible = zVisible; });
    // The first tab ever added becomes the active one; Clear keeps the active identifier, so
    // after it only a tab of that identifier is active again.
    step([&] {
        if (state_.activeTabId.empty()) state_.activeTabId = zID;
    });
    // The strip, now or at the next read of the scene; the categories wait for the next
    // layout pass.
    requestTabStrip();
    // The new tab's index.
    return int32_t(state_.tabCount) - 1;
}

void DEREdededUriderav::EditTab(int16_t& tabPos, const std::string& zCaption) {
    std::string caption;
    step([&] { caption = oneLine(escapedAndNormalised(zCaption)); });
    // A position outside the list raises 9 and this step alone is skipped.
    step([&] { tabAt(state_, tabPos).Caption = caption; });
    LayoutTabStrip();
}

void DEREdededUriderav::RenameTab(const std::string& zTab, const std::string& zCaption) {
    int16_t position = TabSearch(zTab);
    if (position >= 0) EditTab(position, zCaption);
}

// Identifiers compare ignoring case but not blanks: " Home" does not find "Home".
int16_t DEREdededUriderav::TabSearch(const std::string& zID) {
    const std::string probe = lowerCase(zID);
    for (int i = 0; i < state_.tabCount && size_t(i) < state_.tabs.size(); ++i) {
        const std::string& id = state_.tabs[size_t(i)].ID;
        if (id == zID || lowerCase(id) == probe) return int16_t(i);
    }
    return -1;
}

// ---- TabSelect ------------------------------------------------------------------------------

// Draws one tab as the active one and records it, without a layout pass or an event: the
// categories on screen stay those of the previous tab until the next pass. An index without
// members skips the steps that draw it; one outside the list keeps the active identifier.
void DEREdededUriderav::TabSelect(int16_t& Index) {
    // The pass reads the active tab: a waiting pass is made for the tab it was asked for with.
    surface_->settle();
    drawActiveTab(*surface_, Index, host::Variant(state_.tabCaptionColor),
                  host::Variant(state_.activeTabCaptionColor), Guarded{});
    step([&] { state_.activeTabId = tabAt(state_, Index).ID; });
}

// ---- LayoutTabStrip -------------------------------------------------------------------------

// A strip pass may wait for the next read of the scene and replace the strips asked for in
// between, as a body pass may (layout/LayoutCategories.cpp), because its result is its last word
// on everything it touches:
// - It unloads every run-time member of the strip that is loaded when it runs and loads one per
//   tab record, each a copy of the design member; it sets the same properties of every member
//   it keeps, tab 0's included, from the tab records and the two caption colours; so what it
//   leaves depends on those and not on the strip before it. Tab 0's hover pieces, which it does
//   not touch, change only under the mouse, and input makes the waiting passes first.
// - It brings every member it keeps to the front in the same order each time and moves no
//   other element.
// - It makes no call to the host.
// Between a waiting strip and the next read only the calls that ask for a pass run: they add
// tab records (the waiting strip then lays the new ones out too) and change no caption colour.
// A body pass asked for later runs after it, as it would have; AddTab makes a waiting body pass
// before it asks for a strip, so a strip never waits behind a body pass.
void DEREdededUriderav::requestTabStrip() {
    if (bodyWaiting_) surface_->settle();
    if (stripWaiting_) return;
    if (surface_->deferUpdate()) {
        stripWaiting_ = true;
        return;
    }
    LayoutTabStrip();
}

// The members of the previous layout are those loaded now; a tab that is not visible keeps its
// place and caption but cannot be hovered or clicked.
void DEREdededUriderav::LayoutTabStrip() {
    std::vector<TabStripTab> tabs;
    for (int i = 0; i < state_.tabCount && size_t(i) < state_.tabs.size(); ++i) {
        const TabRecord& tab = state_.tabs[size_t(i)];
        tabs.push_back({tab.Caption, tab.Visible != 0});
    }
    layoutTabStrip(*surface_, {.previousMembers = surface_->array("Tab_caption").count() - 1,
                               .tabs = tabs,
                               .captionColor = host::Variant(state_.tabCaptionColor),
                               .activeCaptionColor = host::Variant(state_.activeTabCaptionColor),
                               .hideHoverPieces = false});
}

}  // namespace corvane::core
