// The quick-access bar: AddTopButton places one top button per 330-twip slot, EditTopButton
// changes one, and the click handlers raise MenuClick for a top button and CustomClick for the
// custom-menu button.
//
// Sections: helpers; AddTopButton; EditTopButton; the click handlers.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/DEREdededUriderav.h"
#include "core/PictureArguments.h"
#include "core/StepGuard.h"
#include "core/TextRules.h"
#include "host/HostError.h"
#include "theme/ImageListPictures.h"

namespace corvane::chrome {

namespace {

using core::LineBreak;
using core::replaceAll;
using core::ResolveImageIndex;
using core::step;

// ---- Helpers -------------------------------------------------------------------------------

// Width of one top-button slot.
constexpr int16_t SlotWidth = 330;
// The picture sits inside its slot with these margins: 30 on either side, 60 above, and below
// 0 for the first top button and 60 for every later one.
constexpr float PictureSideMargin = 30;
constexpr float PictureTopMargin = 60;
constexpr float FirstPictureShrink = 60;
constexpr float LaterPictureShrink = 120;

// A top button's tooltip is one line.
std::string oneLine(std::string_view text) {
    return replaceAll(text, LineBreak, " ");
}

// The slot offset of top button k, a 16-bit product as the bar's width is: error 6 from the
// hundredth top button on.
float slotOffset(int k) {
    const int32_t offset = int32_t(k) * SlotWidth;
    if (offset > INT16_MAX || offset < INT16_MIN) throw host::HostError(host::err::Overflow);
    return float(offset);
}

// A top button's tooltip is its tooltip, or its caption when it has none, on one line. The
// one-line text goes back into the argument it came from, so the host sees what is shown; the
// record keeps the caption as it was given.
std::string topButtonToolTip(std::string& zCaption, std::string& zToolTip) {
    std::string& source = zToolTip.empty() ? zCaption : zToolTip;
    step([&] { source = oneLine(source); });
    return source;
}

// The picture the argument selects in the image list; fails (so the caller's step is skipped)
// when it selects none.
host::PictureRef selectedPicture(const host::Variant& imageList, const host::Variant& zPicture) {
    return theme::imageListPicture(imageList, ResolveImageIndex(imageList, zPicture));
}

}  // namespace

}  // namespace corvane::chrome

namespace corvane::core {

// The control's own members: they read and write its top-button list and raise its events.

// ---- AddTopButton --------------------------------------------------------------------------

// The slot is placed from where RibbonTop is now; the bar's width and what follows it move at
// the next Resize.
void DEREdededUriderav::AddTopButton(std::string& zID, std::string& zCaption,
                                     host::Variant& zPicture, std::string& zToolTip) {
    // A refused top button changes nothing.
    if (!IsPermitted(state_.UsePermissions, state_.Permissions, zID)) return;
    // The record, caption as given. A full list takes no more: the count cannot grow, and the
    // new button would otherwise overwrite the last one's record and members.
    if (!state_.appendTopButton(TopButtonRecord{zID, zCaption})) return;
    const int n = state_.topButtonCount;
    const int k = n - 1;

    host::Surface& s = *surface_;
    host::Element& ribbonTop = s.single("RibbonTop");
    host::ElementArray& image = s.array("RibbonTopImage");
    host::ElementArray& over = s.array("RibbonTop_over");
    host::ElementArray& mouse = s.array("TBMouse");

    // Member 0 serves the first top button; later ones get copies of it.
    if (n != 1) {
        step([&] { image.load(k); });
        step([&] { over.load(k); });
        step([&] { mouse.load(k); });
    }
    // The slot: hover frame and hit area side by side from the bar's left.
    step([&] { mouse[k].setTop(0); });
    step([&] { over[k].setTop(0); });
    step([&] { over[k].setLeft(ribbonTop.left() + chrome::slotOffset(k)); });
    step([&] { mouse[k].setLeft(over[k].left()); });
    // A picture argument that selects nothing leaves the copy of member 0's picture.
    step([&] { image[k].setPicture(chrome::selectedPicture(state_.imageList, zPicture)); });
    // The picture inside the slot. It is centred in the bar first; the slot's top then
    // decides, and the first top button's picture is taller than the later ones'.
    step([&] { image[k].setTop((ribbonTop.height() - image[k].height()) / 2); });
    step([&] {
        const float shrink = n == 1 ? chrome::FirstPictureShrink : chrome::LaterPictureShrink;
        image[k].setHeight(over[k].height() - shrink);
    });
    step([&] { image[k].setLeft(over[k].left() + chrome::PictureSideMargin); });
    step([&] { image[k].setWidth(over[k].width() - 2 * chrome::PictureSideMargin); });
    step([&] { image[k].setTop(over[k].top() + chrome::PictureTopMargin); });
    // The hover frame waits hidden behind the picture, which stretches to its slot.
    step([&] { over[k].setVisible(false); });
    step([&] { over[k].bringToFront(); });
    step([&] { image[k].setVisible(true); });
    step([&] { image[k].bringToFront(); });
    step([&] { image[k].setStretch(true); });
    // The tooltip, written back to the argument it came from.
    const std::string tip = chrome::topButtonToolTip(zCaption, zToolTip);
    step([&] { mouse[k].setToolTip(tip); });
    // The hit area in front of everything in its slot, so it receives the mouse.
    step([&] { mouse[k].setVisible(true); });
    step([&] { mouse[k].bringToFront(); });
    // The body again: the layout pass brings every item in front of the bar.
    LayoutCategories();
}

// ---- EditTopButton -------------------------------------------------------------------------

// SplitCaption is accepted for the interface's sake: a top button shows no caption, only its
// tooltip, so there is nothing to split. The slot stays where it is.
void DEREdededUriderav::EditTopButton(std::string& zID, std::string& zNewID, std::string& zCaption,
                                      host::Variant& zPicture, std::string& zToolTip,
                                      host::Flag& SplitCaption) {
    (void)SplitCaption;
    // The caller sees the normalised caption even when no top button matches.
    step([&] { zCaption = NormalizeCaption(zCaption, "\\"); });
    // The first top button of that identifier, ignoring case.
    int k = -1;
    step([&] {
        const std::string probe = lowerCase(zID);
        for (int i = 0; i < state_.topButtonCount && size_t(i) < state_.topButtons.size(); ++i) {
            if (lowerCase(state_.topButtons[size_t(i)].ID) == probe) {
                k = i;
                return;
            }
        }
    });
    if (k < 0) return;
    TopButtonRecord& record = state_.topButtons[size_t(k)];
    // The record takes the caption before the tooltip puts it on one line.
    step([&] { record.ID = zNewID; });
    step([&] { record.Caption = zCaption; });

    host::Surface& s = *surface_;
    // The tooltip, written back to the argument it came from.
    const std::string tip = chrome::topButtonToolTip(zCaption, zToolTip);
    step([&] { s.array("TBMouse")[k].setToolTip(tip); });
    // A picture argument that selects nothing keeps the picture shown.
    step([&] {
        s.array("RibbonTopImage")[k].setPicture(
            chrome::selectedPicture(state_.imageList, zPicture));
    });
    // The body again, as after AddTopButton.
    LayoutCategories();
}

// ---- The click handlers --------------------------------------------------------------------

// The event carries the record as it is now, so an edit shows in the next click. A hit area
// without a record (which Clear leaves none of) raises nothing.
void DEREdededUriderav::TopButtonClick(int16_t k) {
    step([&] {
        if (k < 0 || k >= state_.topButtonCount || size_t(k) >= state_.topButtons.size()) {
            throw host::HostError(host::err::SubscriptOutOfRange);
        }
        const TopButtonRecord record = state_.topButtons[size_t(k)];
        raise("MenuClick", {host::Variant(record.ID), host::Variant(record.Caption)});
    });
}

// The custom-menu button takes clicks on its highlight, which the pointer shows by moving onto
// the button.
void DEREdededUriderav::CustomMenuClick() {
    step([&] { raise("CustomClick", {}); });
}

void DEREdededUriderav::wireQuickAccessHandlers() {
    surface_->addMouseHandler("TBMouse", [this](int16_t index, const host::MouseEvent& e) {
        if (e.kind == host::MouseEventKind::Click) TopButtonClick(index);
    });
    surface_->addMouseHandler("RibbonTopCustom_over", [this](int16_t, const host::MouseEvent& e) {
        if (e.kind == host::MouseEventKind::Click) CustomMenuClick();
    });
}

}  // namespace corvane::core
