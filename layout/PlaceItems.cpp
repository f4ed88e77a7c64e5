// Item placement: lays out the items of one category in a single row of the ribbon body, one
// member of each of the sixteen item arrays per item, and tells the layout pass how wide the row
// is.
//
// Sections: arithmetic and counting helpers; the sixteen members of one item; the steps that place
// one item; PlaceItems itself.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/BodyArrays.h"
#include "core/ControlState.h"
#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "host/Element.h"
#include "host/ElementArray.h"
#include "host/HostError.h"
#include "host/Variant.h"

namespace corvane::layout {
namespace {

using core::ItemRecord;
using core::skipStep;
using core::step;
using host::Element;

// ---- Arithmetic and counting ----

// Running sums and offsets are 32-bit: a float rounds half to even on the way in, and a value
// outside the range overflows like any other conversion, which skips the step.
int32_t toLong(double v) {
    const double r = host::roundHalfEven(v);
    if (!(r >= double(std::numeric_limits<int32_t>::min()) &&
          r <= double(std::numeric_limits<int32_t>::max()))) {
        throw host::HostError(host::err::Overflow);
    }
    return int32_t(r);
}

// Element numbers and the result are 16-bit.
int16_t toInteger(int64_t v) {
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) {
        throw host::HostError(host::err::Overflow);
    }
    return int16_t(v);
}

// Characters as the label-width rule counts them: code points, so a line break counts two.
size_t characters(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Whether two identifiers are the same text. A ribbon's identifiers are short and often share
// a long prefix ("cat0_1", "cat0_2"), so comparing from the end finds a difference at once;
// every item of the list is compared once per category and pass.
bool sameId(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// The square icon side an ImageSize value asks for; 0 keeps the size the picture gave.
float iconSide(int16_t imageSize) {
    switch (imageSize) {
        case 1:
            return 160;
        case 2:
            return 240;
        case 3:
            return 320;
        default:
            return 0;
    }
}

constexpr float RowOffset = 60;          // the item row starts this far below the frame's top
constexpr float ItemGap = 30;            // between neighbouring items
constexpr float FieldHeight = 315;       // the placeholder a field item reserves for its field
constexpr float FieldIndent = 50;        // a field stands this far right of the item's left edge
constexpr int16_t CustomDateFormat = 3;  // date picker format style that shows customFormat

// ---- The members of one item ----

// The item arrays, in the order an item loads its members.
enum ItemArray : size_t {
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
    ButtonText,
    TxtBox,
    CboBox,
    DatePick,
    ProgBar,
    ItemArrayCount
};

using ItemArrays = std::array<host::ElementArray*, ItemArrayCount>;

// The field element a kind shows, compared exactly; none for buttons, labels and unknown kinds.
std::optional<ItemArray> fieldFor(std::string_view kind) {
    if (kind == "t") return TxtBox;
    if (kind == "c") return CboBox;
    if (kind == "dp") return DatePick;
    if (kind == "prog") return ProgBar;
    return std::nullopt;
}

// Member k of every item array, looked up once after loading. A member that is not there raises
// 340 in the step that touches it, as addressing it by index would.
class ItemMembers {
public:
    ItemMembers(const ItemArrays& arrays, int16_t k) {
        for (size_t a = 0; a < ItemArrayCount; ++a) {
            members_[a] = arrays[a]->exists(k) ? &(*arrays[a])[k] : nullptr;
        }
    }
    Element& operator[](ItemArray a) const {
        if (!members_[a]) throw host::HostError(host::err::ElementNotLoaded);
        return *members_[a];
    }

private:
    std::array<Element*, ItemArrayCount> members_{};
};

// ---- Placing one item ----

// What one call works with. The working values are the call's, not the item's: a step that
// fails leaves the value the item before it computed, as a skipped assignment would.
struct Placement {
    ItemArrays arrays{};
    std::optional<float> frameTop;  // Top of the first category frame's left piece
    int16_t startLeft = 0;
    int16_t imageSize = 0;
    int32_t total = 0;         // running row width, hit areas plus gaps
    int32_t left = 0;          // the item's left edge
    int32_t freeSpace = 0;     // face height left over by icon and caption
    int32_t offset = 0;        // centring offset of the narrower of icon and caption
    int32_t contentWidth = 0;  // the wider of icon and caption, the face's centre width
};

// Loads member k of each array; a text box starts empty and a combo box with no entries. A member
// that is already there stays as it is and the later steps work on it.
void loadMembers(Placement& p, int16_t k) {
    for (size_t a = 0; a < ItemArrayCount; ++a) {
        host::ElementArray& array = *p.arrays[a];
        step([&] { array.load(k); });
        if (a == TxtBox) step([&] { array[k].setText(std::string()); });
        if (a == CboBox) step([&] { array[k].clearItems(); });
    }
}

// Tags and the row top: the hit area and the label text carry the item's identifier; the faces
// and the label text share the hit area's top.
void placeRow(const Placement& p, const ItemMembers& m, const ItemRecord& item) {
    step([&] { m[ButMouse].setTag(item.ID); });
    step([&] {
        if (!p.frameTop) throw host::HostError(host::err::ElementNotLoaded);
        m[ButMouse].setTop(*p.frameTop + RowOffset);
    });
    float rowTop = 0;
    if (step([&] { rowTop = m[ButMouse].top(); })) {
        for (ItemArray a : {ButtonLeft, ButtonCenter, ButtonRight, ButtonLeftOver, ButtonCenterOver,
                            ButtonRightOver, ButtonText}) {
            step([&] { m[a].setTop(rowTop); });
        }
    }
    step([&] { m[ButtonText].setTag(item.ID); });
}

// The left edge follows the previous item's hit area; the caption, the picture and the label
// text go in, and the auto-size caption and the picture size their elements.
void placeContent(Placement& p, const ItemMembers& m, const ItemRecord& item, int32_t j,
                  int16_t k) {
    step([&] {
        if (j == 0) {
            p.left = p.startLeft;
        } else {
            const Element& previous = (*p.arrays[ButMouse])[toInteger(int32_t(k) - 1)];
            p.left = toLong(previous.left() + previous.width() + ItemGap);
        }
    });
    step([&] { m[ButMouse].setLeft(float(p.left)); });
    step([&] { m[ButtonLeft].setLeft(m[ButMouse].left()); });
    step([&] { m[ButtonLeftOver].setLeft(m[ButtonLeft].left()); });
    step([&] { m[ButtonCenter].setLeft(m[ButtonLeft].left() + m[ButtonLeft].width()); });
    step([&] { m[ButtonCenterOver].setLeft(m[ButtonCenter].left()); });
    step([&] { m[ButtonCaption].setCaption(item.Caption); });
    step([&] { m[ButtonIcon].setPicture(item.Picture); });
    step([&] { m[ButtonText].setCaption(item.Label + "\r\n"); });
    step([&] { m[ButtonText].setLeft(m[ButMouse].left()); });
}

// The label text and the caption share the width of whichever holds more characters.
void fitLabels(const ItemMembers& m) {
    size_t captionChars = 0, textChars = 0;
    if (!step([&] {
            captionChars = characters(m[ButtonCaption].caption());
            textChars = characters(m[ButtonText].caption());
        })) {
        return;
    }
    if (captionChars > textChars) step([&] { m[ButtonText].setWidth(m[ButtonCaption].width()); });
    if (textChars > captionChars) step([&] { m[ButtonCaption].setWidth(m[ButtonText].width()); });
}

// A field item shows its field element, named by the item's Name, in place of a picture.
void placeField(const ItemMembers& m, const ItemRecord& item) {
    if (item.Name.empty()) return;
    const std::optional<ItemArray> field = fieldFor(item.Kind);
    if (!field) return;
    step([&] { m[*field].setVisible(true); });
    step([&] { m[*field].setTag(item.Name); });
    step([&] { m[*field].setToolTip(item.ToolTip); });
    step([&] { m[*field].setWidth(float(item.Width)); });
    if (*field == DatePick) {
        step([&] { m[DatePick].setFormat(CustomDateFormat); });
        step([&] { m[DatePick].setCustomFormat(item.Format); });
    }
    if (*field == ProgBar) {
        // Each bound on its own: a value 0 below a minimum above 0 is refused alone.
        step([&] { m[ProgBar].setMax(float(item.MaxValue)); });
        step([&] { m[ProgBar].setMin(float(item.MinValue)); });
        step([&] { m[ProgBar].setValue(0); });
    }
}

// Icon and caption as a pair sit in the middle of the face's height, lifted by a quarter caption
// when the arrow needs the line under them; the fields stand at the icon's top.
void centreVertically(Placement& p, const ItemMembers& m, const ItemRecord& item) {
    step([&] {
        p.freeSpace =
            toLong(m[ButtonCenter].height() - (m[ButtonIcon].height() + m[ButtonCaption].height()));
    });
    step([&] {
        const double lift = item.More != 0 ? double(m[ButtonCaption].height()) / 2 : 0;
        m[ButtonIcon].setTop(float(m[ButtonCenter].top() + (p.freeSpace - lift) / 2));
    });
    float iconTop = 0;
    if (step([&] { iconTop = m[ButtonIcon].top(); })) {
        for (ItemArray a : {TxtBox, CboBox, DatePick, ProgBar}) {
            step([&] { m[a].setTop(iconTop); });
        }
    }
    step([&] { m[ButtonCaption].setTop(m[ButtonIcon].top() + m[ButtonIcon].height()); });
    step([&] {
        const Element& caption = m[ButtonCaption];
        m[GlipOff].setTop(caption.top() + caption.height() +
                          (caption.height() - m[GlipOff].height()) / 2);
    });
    step([&] { m[GlipOn].setTop(m[GlipOff].top()); });
}

// The narrower of icon and caption is centred on the wider, which starts at the centre piece.
void centreHorizontally(Placement& p, const ItemMembers& m) {
    bool captionWider = false;
    if (!step([&] { captionWider = m[ButtonCaption].width() > m[ButtonIcon].width(); })) return;
    const ItemArray wide = captionWider ? ButtonCaption : ButtonIcon;
    const ItemArray narrow = captionWider ? ButtonIcon : ButtonCaption;
    step([&] { m[wide].setLeft(m[ButtonCenter].left()); });
    step([&] { p.offset = toLong((m[wide].width() - m[narrow].width()) / 2); });
    step([&] { m[narrow].setLeft(m[wide].left() + float(p.offset)); });
    step([&] { p.contentWidth = toLong(m[wide].width()); });
}

// The label text, the fields and the arrow take their places, the face spans the content and the
// hit area spans the face with both edges.
void finishItem(Placement& p, const ItemMembers& m, const ItemRecord& item) {
    step([&] { m[ButtonText].setLeft(m[ButtonCaption].left()); });
    float fieldLeft = 0;
    if (step([&] { fieldLeft = m[ButMouse].left() + FieldIndent; })) {
        for (ItemArray a : {TxtBox, CboBox, DatePick, ProgBar}) {
            step([&] { m[a].setLeft(fieldLeft); });
        }
    }
    step([&] {
        const Element& caption = m[ButtonCaption];
        m[GlipOff].setLeft((caption.width() - m[GlipOn].width()) / 2 + caption.left());
    });
    step([&] { m[GlipOn].setLeft(m[GlipOff].left()); });

    step([&] { m[ButtonCenter].setWidth(float(p.contentWidth)); });
    step([&] { m[ButtonCenterOver].setWidth(m[ButtonCenter].width()); });
    step([&] { m[ButtonRight].setLeft(m[ButtonCenter].left() + m[ButtonCenter].width()); });
    step([&] { m[ButtonRightOver].setLeft(m[ButtonRight].left()); });

    step([&] {
        m[ButMouse].setWidth(m[ButtonLeft].width() + m[ButtonCenter].width() +
                             m[ButtonRight].width());
    });
    step([&] { m[ButMouse].setToolTip(item.ToolTip); });
    // The faces and the highlighted arrow stay hidden until the mouse comes over the item.
    for (ItemArray a : {ButtonIcon, ButtonCaption, ButMouse, ButtonText})
        step([&] { m[a].setVisible(true); });
    if (item.More != 0) {
        step([&] { m[GlipOff].setVisible(true); });
        step([&] { m[GlipOff].bringToFront(); });
        step([&] { m[GlipOn].bringToFront(); });
    }
    step([&] { p.total = toLong(double(m[ButMouse].width()) + p.total + ItemGap); });
}

// ---- PlaceItems ----

// The items are read in place rather than copied: nothing the placement calls changes the list.
int16_t PlaceItems(const core::ControlState& state, core::BodyArrays& body,
                   const std::string& categoryId, int16_t startLeft) {
    Placement p;
    p.startLeft = startLeft;
    p.imageSize = state.ImageSize;
    const core::ItemElementArrays& item = body.item;
    p.arrays = {&item.left,       &item.center,    &item.right,    &item.leftOver,
                &item.centerOver, &item.rightOver, &item.caption,  &item.icon,
                &item.glipOn,     &item.glipOff,   &item.mouse,    &item.text,
                &item.txtBox,     &item.cboBox,    &item.datePick, &item.progBar};
    host::ElementArray& frames = body.cat.leftOff;
    step([&] { p.frameTop = frames[0].top(); });

    // Item numbers run on after the highest hit area already loaded, so the categories of one
    // pass never share a member and the design members never draw an item. Without a free
    // number there is no member to place an item on, so none is placed.
    std::optional<int16_t> start;
    step([&] { start = toInteger(int32_t(p.arrays[ButMouse]->ubound()) + 1); });

    int32_t j = 0;
    const size_t listed =
        std::min(size_t(std::max<int16_t>(state.itemCount, 0)), state.items.size());
    for (size_t i = 0; start && i < listed; ++i) {
        const ItemRecord& item = state.items[i];
        if (!sameId(item.SubCat, categoryId)) continue;
        // Every step of an item names its element number, so an item whose number does not fit
        // 16 bits gets no elements and adds nothing to the row.
        std::optional<int16_t> number;
        step([&] { number = toInteger(int32_t(*start) + j); });
        if (number) {
            const int16_t k = *number;
            loadMembers(p, k);
            const ItemMembers m(p.arrays, k);
            placeRow(p, m, item);
            placeContent(p, m, item, j, k);
            fitLabels(m);
            if (const float side = iconSide(p.imageSize); side > 0) {
                step([&] { m[ButtonIcon].setWidth(side); });
                step([&] { m[ButtonIcon].setHeight(side); });
            }
            step([&] { m[ButtonText].setBackStyle(0); });
            placeField(m, item);
            // A field item's placeholder takes the field's size whatever its kind, and the rest
            // of the layout treats it as the item's icon.
            if (!item.Name.empty()) {
                step([&] { m[ButtonIcon].setWidth(float(item.Width)); });
                step([&] { m[ButtonIcon].setHeight(FieldHeight); });
            }
            // From here on the icon keeps the size it was given whatever picture it shows.
            step([&] { m[ButtonIcon].setStretch(true); });
            centreVertically(p, m, item);
            centreHorizontally(p, m);
            finishItem(p, m, item);
        }
        ++j;
    }

    // The row ends without a gap after its last item; a row too wide for 16 bits reports 0.
    int16_t width = 0;
    // A long row overflows on every pass, so the overflow is recorded without being raised.
    const int64_t rowWidth = int64_t(p.total) - 30;
    if (rowWidth < std::numeric_limits<int16_t>::min() ||
        rowWidth > std::numeric_limits<int16_t>::max()) {
        skipStep(host::err::Overflow);
    } else {
        width = int16_t(rowWidth);
    }
    return width;
}

}  // namespace

}  // namespace corvane::layout

namespace corvane::core {

int16_t DEREdededUriderav::PlaceItems(const std::string& categoryId, int16_t startLeft) {
    return layout::PlaceItems(state_, *body_, categoryId, startLeft);
}

}  // namespace corvane::core
