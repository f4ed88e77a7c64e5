// The tab list and the tab strip: adding, editing, renaming, finding and selecting tabs, and
// LayoutTabStrip, which rebuilds the tab strip group of elements from the tab records.
//
// Sections: caption preparation; AddTab, EditTab, RenameTab, TabSearch; TabSelect;
// LayoutTabStrip.
#include <array>
#include <string>
#include <string_view>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "core/TextRules.h"
#include "host/HostError.h"

namespace corvane::core {

namespace {

// The strip's fixed rows, in twips.
constexpr float CaptionTop = 455;
constexpr float PieceTop = 395;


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
    // 1. A refused tab changes nothing.
    if (!IsPermitted(state_.UsePermissions, state_.Permissions, zID)) return 0;
    // 2. The caller sees the escaped, normalised caption.
    step([&] { zCaption = escapedAndNormalised(zCaption); });
    // 3. A full list takes no more tabs: the record would have no counter value, so the tab is
    // refused like one the permissions refuse and no existing record is touched.
    if (!state_.appendTab(TabRecord{zID, {}, host::False})) return 0;
    TabRecord& record = state_.tabs.back();
    // 4. Caption on one line, written back, and the hit area's visibility.
    step([&] { zCaption = oneLine(zCaption); });
    step([&] { record.Caption = zCaption; });
    step([&] { record.Visible = zVisible; });
    // 5. The first tab ever added becomes the active one; Clear keeps the active identifier, so
    // after it only a tab of that identifier is active again.
    step([&] {
        if (state_.activeTabId.empty()) state_.activeTabId = zID;
    });
    // 6. The strip; the categories wait for the next layout pass.
    LayoutTabStrip();
    // 7.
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
// categories on screen stay those of the previous tab until the next pass.
void DEREdededUriderav::TabSelect(int16_t& Index) {
    host::Surface& s = *surface_;
    host::ElementArray& centerOver = s.array("Tab_center_over");
    host::ElementArray& leftOver = s.array("Tab_left_over");
    host::ElementArray& rightOver = s.array("Tab_right_over");
    host::ElementArray& center = s.array("Tab_center");
    host::ElementArray& left = s.array("Tab_left");
    host::ElementArray& right = s.array("Tab_right");
    host::ElementArray& caption = s.array("Tab_caption");
    host::ElementArray& mouse = s.array("TabMouse");

    // 1. Every tab drawn inactive.
    const int top = mouse.ubound();
    for (int m = 0; m <= top; ++m) {
        step([&] { centerOver[m].setVisible(false); });
        step([&] { leftOver[m].setVisible(false); });
        step([&] { rightOver[m].setVisible(false); });
        step([&] { center[m].setVisible(false); });
        step([&] { left[m].setVisible(false); });
        step([&] { right[m].setVisible(false); });
        step([&] { caption[m].setForeColor(state_.tabCaptionColor); });
    }
    // 2. The chosen one drawn active; an index without members skips these steps.
    step([&] { caption[Index].setForeColor(state_.activeTabCaptionColor); });
    step([&] { center[Index].setVisible(true); });
    step([&] { left[Index].setVisible(true); });
    step([&] { right[Index].setVisible(true); });
    // 3. An index outside the list keeps the active identifier.
    step([&] { state_.activeTabId = tabAt(state_, Index).ID; });
}

// ---- LayoutTabStrip -------------------------------------------------------------------------

void DEREdededUriderav::LayoutTabStrip() {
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

    // 1. The members of the previous layout go; member 0 stays.
    const int loaded = caption.count() - 1;
    for (int m = 1; m <= loaded; ++m) {
        for (host::ElementArray* a : group) step([&] { a->unload(m); });
    }

    // 2. One member per tab, each starting where the one before it ends.
    for (int i = 0; i < state_.tabCount && size_t(i) < state_.tabs.size(); ++i) {
        const TabRecord& tab = state_.tabs[size_t(i)];
        // 2.1 A new member per array; the first tab starts right of the application button.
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
        // 2.4 The auto-size caption takes its text's size.
        step([&] { caption[i].setCaption(tab.Caption); });
        // 2.5 The middle piece is as wide as the caption and follows the left piece.
        step([&] { center[i].setWidth(caption[i].width()); });
        step([&] { center[i].setLeft(left[i].left() + left[i].width()); });
        // 2.6
        step([&] { caption[i].setLeft(center[i].left()); });
        // 2.7
        step([&] { right[i].setLeft(center[i].left() + center[i].width()); });
        // 2.8 The hover pieces lie over the normal ones.
        step([&] { centerOver[i].setWidth(center[i].width()); });
        step([&] { centerOver[i].setLeft(center[i].left()); });
        step([&] { leftOver[i].setLeft(left[i].left()); });
        step([&] { rightOver[i].setLeft(right[i].left()); });
        // 2.9 The hit area spans the three pieces.
        step([&] { mouse[i].setWidth(left[i].width() + right[i].width() + center[i].width()); });
        // 2.10
        step([&] { caption[i].setForeColor(state_.tabCaptionColor); });
        step([&] { caption[i].setVisible(true); });
        // 2.11 The strip draws its first tab as the active one.
        if (i == 0) {
            step([&] { center[0].setVisible(true); });
            step([&] { left[0].setVisible(true); });
            step([&] { right[0].setVisible(true); });
            step([&] { caption[0].setForeColor(state_.activeTabCaptionColor); });
        }
        // 2.12 A tab that is not visible keeps its place and caption but cannot be hovered or
        // clicked.
        step([&] { mouse[i].setVisible(tab.Visible != 0); });
        // 2.13 The hit area last, so that it lies in front and receives the mouse.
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

}  // namespace corvane::core
