// The classic item layout: the large buttons of one category in a row, each an icon above its
// caption centred in a face as wide as the wider of the two, with hidden hover and pressed
// pieces, an optional drop-down mark and a hit area over the whole face.
//
// Sections: the eleven members of one button; the steps; ClassicLayoutButtons.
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

using ButtonArrays = std::array<host::ElementArray*, ButtonArrayCount>;
using ButtonMembers = std::array<host::Element*, ButtonArrayCount>;

// ---- The steps ----

// The category's buttons in the order they were added; the link is compared exactly.
std::vector<const ClassicButtonRecord*> buttonsOf(const ClassicState& st,
                                                  const std::string& categoryId) {
    std::vector<const ClassicButtonRecord*> buttons;
    for (int i = 0; i < st.classicButtonCount; ++i) {
        const ClassicButtonRecord& b = st.classicButtons[size_t(i)];
        if (b.SubCat == categoryId) buttons.push_back(&b);
    }
    return buttons;
}

// New members copy member 0 and start hidden; a failure ends the layout here. The hit area
// names the button, and it and the six face pieces share one row.
ButtonMembers startButton(const ButtonArrays& arrays, int k, const ClassicButtonRecord& b,
                          float rowTop) {
    ButtonMembers m{};
    for (size_t a = 0; a < ButtonArrayCount; ++a) m[a] = &arrays[a]->load(k);
    m[ButMouse]->setTag(b.ID);
    m[ButMouse]->setTop(rowTop);
    for (ButtonArray a : {ButtonLeft, ButtonCenter, ButtonRight, ButtonLeftOver, ButtonCenterOver,
                          ButtonRightOver}) {
        m[a]->setTop(m[ButMouse]->top());
    }
    return m;
}

// The first button starts at the body's left, each next one a gap after the last; the face's
// left edge and its body follow.
void placeFace(const ButtonArrays& arrays, const ButtonMembers& m, int k, bool first,
               int16_t startLeft) {
    host::Element& mouse = *m[ButMouse];
    host::Element& left = *m[ButtonLeft];
    if (first) {
        mouse.setLeft(float(startLeft));
    } else {
        const host::Element& previous = (*arrays[ButMouse])[k - 1];
        mouse.setLeft(previous.width() + previous.left() + ButtonGap);
    }
    left.setLeft(mouse.left());
    m[ButtonLeftOver]->setLeft(left.left());
    m[ButtonCenter]->setLeft(left.left() + left.width());
    m[ButtonCenterOver]->setLeft(m[ButtonCenter]->left());
}

// The caption label and the icon take the sizes of their text and picture and are centred
// together in the face's height; a drop-down mark lifts them by a quarter of the caption's
// height to make room for the arrow, which is centred in a band of one caption height under
// the caption.
void stackIconAndCaption(const ButtonMembers& m, const ClassicButtonRecord& b) {
    host::Element& center = *m[ButtonCenter];
    host::Element& caption = *m[ButtonCaption];
    host::Element& icon = *m[ButtonIcon];
    host::Element& glipOff = *m[GlipOff];
    caption.setCaption(b.Caption);
    icon.setPicture(b.Picture);
    const float free = center.height() - (caption.height() + icon.height());
    if (b.More == host::True) {
        icon.setTop(center.top() + (free - caption.height() / 2) / 2);
    } else {
        icon.setTop(center.top() + free / 2);
    }
    caption.setTop(icon.top() + icon.height());
    glipOff.setTop(caption.top() + caption.height() + (caption.height() - glipOff.height()) / 2);
    m[GlipOn]->setTop(glipOff.top());
}

// The wider of icon and caption sets the face; the other is centred on it. Equal widths take
// the icon's side, which places both the same way. The arrow is centred under the caption.
// Returns the face's width.
float centreIconAndCaption(const ButtonMembers& m) {
    host::Element& caption = *m[ButtonCaption];
    host::Element& icon = *m[ButtonIcon];
    const float faceLeft = m[ButtonCenter]->left();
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
    m[GlipOff]->setLeft(caption.left() + (caption.width() - m[GlipOn]->width()) / 2);
    m[GlipOn]->setLeft(m[GlipOff]->left());
    return faceWidth;
}

// The face body and its right edge; the hit area spans the face with its edges and shows the
// tooltip.
void closeFace(const ButtonMembers& m, float faceWidth, const ClassicButtonRecord& b) {
    host::Element& center = *m[ButtonCenter];
    host::Element& right = *m[ButtonRight];
    center.setWidth(faceWidth);
    m[ButtonCenterOver]->setWidth(center.width());
    right.setLeft(center.left() + center.width());
    m[ButtonRightOver]->setLeft(right.left());
    m[ButMouse]->setWidth(m[ButtonLeft]->width() + center.width() + right.width());
    m[ButMouse]->setToolTip(b.ToolTip);
}

// The face pieces stay hidden: they are the hover and pressed states. The arrow shows for a
// button with a drop-down mark; its highlighted twin waits for the pointer.
void showButton(const ButtonMembers& m, const ClassicButtonRecord& b) {
    m[ButtonIcon]->setVisible(true);
    m[ButtonCaption]->setVisible(true);
    m[ButMouse]->setVisible(true);
    if (b.More == host::True) {
        m[GlipOff]->setVisible(true);
        m[GlipOff]->bringToFront();
        m[GlipOn]->bringToFront();
    }
}

}  // namespace

// ---- ClassicLayoutButtons -------------------------------------------------------------------

int16_t VERIrazarUravuduz::ClassicLayoutButtons(const std::string& categoryId, int16_t startLeft) {
    host::Surface& s = *surface_;
    ButtonArrays arrays{};
    for (size_t a = 0; a < ButtonArrayCount; ++a) arrays[a] = &s.array(ButtonArrayNames[a]);

    const std::vector<const ClassicButtonRecord*> buttons = buttonsOf(state_, categoryId);
    // Members are numbered on across categories: this one continues after the last in use.
    const int base = arrays[ButMouse]->ubound() + 1;
    const float rowTop = s.array("Cat_Left_off")[0].top() + RowOffset;

    float total = 0;
    for (size_t j = 0; j < buttons.size(); ++j) {
        const ClassicButtonRecord& b = *buttons[j];
        const int k = base + int(j);
        const ButtonMembers m = startButton(arrays, k, b, rowTop);
        placeFace(arrays, m, k, k == base, startLeft);
        stackIconAndCaption(m, b);
        const float faceWidth = centreIconAndCaption(m);
        closeFace(m, faceWidth, b);
        showButton(m, b);
        total = total + m[ButMouse]->width() + ButtonGap;
    }

    // The row's width; a row that does not fit 16 bits overflows.
    return host::Variant(total - ButtonGap).toInteger();
}

}  // namespace corvane::classic
