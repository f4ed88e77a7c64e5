// The classic item layout: the large buttons of one category in a row, each an icon above its
// caption centred in a face as wide as the wider of the two, with hidden hover and pressed
// pieces, an optional drop-down mark and a hit area over the whole face.
//
// Sections: the eleven members of one button; ClassicLayoutButtons.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "classic/VERIrazarUravuduz.h"
#include "host/Element.h"
#include "host/ElementArray.h"
#include "host/Variant.h"

namespace corvane::classic {

namespace {

// The row starts this far below the category frame's top; neighbouring buttons stand this far
// apart.
constexpr float RowOffset = 60;
constexpr float ButtonGap = 30;

// ---- The eleven members of one button ----

// The button arrays in the order a button loads its members.
enum ButtonArray : size_t {
    ButtonLeft,
    ButtonCenter,
    ButtonRight,
    ButtonLeftOver,
    ButtonCenterOver,
    ButtonRightOver,
    ButtonCaption,
    ButtonIcon,
    GlipOn,
    GlipOff,
    ButMouse,
    ButtonArrayCount
};

constexpr std::array<const char*, ButtonArrayCount> ButtonArrayNames{
    "Button_left",       "Button_center",  "Button_right", "Button_left_over", "Button_center_over",
    "Button_right_over", "Button_Caption", "Button_Icon",  "Glip_on",          "Glip_off",
    "ButMouse"};

}  // namespace

// ---- ClassicLayoutButtons -------------------------------------------------------------------

int16_t VERIrazarUravuduz::ClassicLayoutButtons(const std::string& categoryId, int16_t startLeft) {
    host::Surface& s = *surface_;
    std::array<host::ElementArray*, ButtonArrayCount> arrays{};
    for (size_t a = 0; a < ButtonArrayCount; ++a) arrays[a] = &s.array(ButtonArrayNames[a]);

    // 1. The category's buttons in the order they were added; the link is compared exactly.
    std::vector<const ClassicButtonRecord*> buttons;
    for (int i = 0; i < state_.classicButtonCount; ++i) {
        const ClassicButtonRecord& b = state_.classicButtons[size_t(i)];
        if (b.SubCat == categoryId) buttons.push_back(&b);
    }

    // 2. Members are numbered on across categories: this one continues after the last in use.
    const int base = arrays[ButMouse]->ubound() + 1;
    const float rowTop = s.array("Cat_Left_off")[0].top() + RowOffset;

    float total = 0;
    for (size_t j = 0; j < buttons.size(); ++j) {
        const ClassicButtonRecord& b = *buttons[j];
        const int k = base + int(j);

        // 3.1 New members copy member 0 and start hidden; a failure ends the layout here.
        std::array<host::Element*, ButtonArrayCount> m{};
        for (size_t a = 0; a < ButtonArrayCount; ++a) m[a] = &arrays[a]->load(k);
        host::Element& left = *m[ButtonLeft];
        host::Element& center = *m[ButtonCenter];
        host::Element& right = *m[ButtonRight];
        host::Element& caption = *m[ButtonCaption];
        host::Element& icon = *m[ButtonIcon];
        host::Element& glipOn = *m[GlipOn];
        host::Element& glipOff = *m[GlipOff];
        host::Element& mouse = *m[ButMouse];

        // 3.2 The hit area names the button.
        mouse.setTag(b.ID);
        // 3.3 One row for the hit area and the six face pieces.
        mouse.setTop(rowTop);
        for (ButtonArray a : {ButtonLeft, ButtonCenter, ButtonRight, ButtonLeftOver,
                              ButtonCenterOver, ButtonRightOver}) {
            m[a]->setTop(mouse.top());
        }
        // 3.4 The first button starts at the body's left, each next one a gap after the last.
        if (k == base) {
            mouse.setLeft(float(startLeft));
        } else {
            const host::Element& previous = (*arrays[ButMouse])[k - 1];
            mouse.setLeft(previous.width() + previous.left() + ButtonGap);
        }
        // 3.5-3.6 The face's left edge, then its body.
        left.setLeft(mouse.left());
        m[ButtonLeftOver]->setLeft(left.left());
        center.setLeft(left.left() + left.width());
        m[ButtonCenterOver]->setLeft(center.left());
        // 3.7-3.8 The caption label and the icon take the sizes of their text and picture.
        caption.setCaption(b.Caption);
        icon.setPicture(b.Picture);
        // 3.9 Icon and caption centred together in the face's height; a drop-down mark lifts
        // them by a quarter of the caption's height to make room for the arrow.
        const float free = center.height() - (caption.height() + icon.height());
        if (b.More == host::True) {
            icon.setTop(center.top() + (free - caption.height() / 2) / 2);
        } else {
            icon.setTop(center.top() + free / 2);
        }
        caption.setTop(icon.top() + icon.height());
        // 3.10 The arrow centred in a band of one caption height under the caption.
        glipOff.setTop(caption.top() + caption.height() +
                       (caption.height() - glipOff.height()) / 2);
        glipOn.setTop(glipOff.top());
        // 3.11 The wider of icon and caption sets the face; the other is centred on it. Equal
        // widths take the icon's side, which places both the same way.
        const float faceLeft = center.left();
        float faceWidth = 0;
        if (caption.width() > icon.width()) {
            caption.setLeft(faceLeft);
            icon.setLeft(caption.left() + (caption.width() - icon.width()) / 2);
            faceWidth = caption.width();
        } else {
            icon.setLeft(faceLeft);
            caption.setLeft(icon.left() + (icon.width() - caption.width()) / 2);
            faceWidth = icon.width();
        }
        // 3.12 The arrow centred under the caption.
        glipOff.setLeft(caption.left() + (caption.width() - glipOn.width()) / 2);
        glipOn.setLeft(glipOff.left());
        // 3.13-3.14 The face body and its right edge.
        center.setWidth(faceWidth);
        m[ButtonCenterOver]->setWidth(center.width());
        right.setLeft(center.left() + center.width());
        m[ButtonRightOver]->setLeft(right.left());
        // 3.15-3.16 The hit area spans the face with its edges and shows the tooltip.
        mouse.setWidth(left.width() + center.width() + right.width());
        mouse.setToolTip(b.ToolTip);
        // 3.17 The face pieces stay hidden: they are the hover and pressed states.
        icon.setVisible(true);
        caption.setVisible(true);
        mouse.setVisible(true);
        // 3.18 The arrow; its highlighted twin waits for the pointer.
        if (b.More == host::True) {
            glipOff.setVisible(true);
            glipOff.bringToFront();
            glipOn.bringToFront();
        }
        // 3.19
        total = total + mouse.width() + ButtonGap;
    }

    // 4. The row's width; a row that does not fit 16 bits overflows.
    return host::Variant(total - ButtonGap).toInteger();
}

}  // namespace corvane::classic
