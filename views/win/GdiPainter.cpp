// Surface painting. Sections: geometry; the surface's own background; images and labels; field
// elements; the element dispatch.
#include "views/win/GdiPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/ShownText.h"
#include "host/Variant.h"
#include "host/win/Utf16.h"
#include "views/win/GdiFonts.h"
#include "views/win/WinColor.h"

namespace corvane::views::win {

using host::Element;
using host::ElementKind;

namespace {

// Halves go to the even pixel: 22.5 twips is 1.5 pixels and gives 2, and 37.5 twips is 2.5 pixels
// and also gives 2.
int toPixel(double twips) {
    const double px = host::roundHalfEven(twips / GdiFonts::TwipsPerPixel);
    // Far outside any real surface; keeps the conversion to int defined.
    return int(std::clamp(px, -1e6, 1e6));
}

// Right and bottom are exclusive. An empty or inverted rectangle paints nothing, and callers rely
// on that: the inside of a one-pixel box has its right edge left of its left edge.
void fill(HDC dc, const RECT& r, COLORREF color) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    // The DC brush needs no object made and freed for each rectangle.
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DC_BRUSH));
    ::SetDCBrushColor(dc, color);
    ::PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
    ::SelectObject(dc, old);
}

// Draws text in a font and colour inside r, clipped to it.
void drawText(HDC dc, const std::wstring& text, RECT r, HFONT font, COLORREF color, UINT format) {
    if (text.empty() || r.right <= r.left || r.bottom <= r.top) return;
    // The font is shared through the GdiFonts cache, so it is selected out again below but not
    // deleted.
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    const COLORREF oldColor = ::SetTextColor(dc, color);
    // In opaque mode DrawText would fill the cells behind the characters and cover the picture or
    // colour already painted there.
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, text.c_str(), int(text.size()), &r, format);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldColor);
    ::SelectObject(dc, oldFont);
}

// ---- Field elements --------------------------------------------------------------------------

const COLORREF fieldBorder = RGB(122, 122, 122);
const COLORREF fieldBack = RGB(255, 255, 255);
const COLORREF fieldText = RGB(0, 0, 0);
const COLORREF arrowFace = RGB(240, 240, 240);
const COLORREF arrowMark = RGB(64, 64, 64);
const COLORREF progressBorder = RGB(188, 188, 188);
const COLORREF progressTrough = RGB(230, 230, 230);
const COLORREF progressFill = RGB(6, 176, 37);

// The box of an edit field; returns the area inside the border.
RECT paintFieldFrame(HDC dc, const RECT& r, COLORREF border, COLORREF back) {
    // The second fill covers all but a one-pixel rim of the first, which is the border: a box from
    // 10 to 30 has its inside from 11 to 29.
    fill(dc, r, border);
    RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    fill(dc, inner, back);
    return inner;
}

// One line of field text, left aligned with a small margin and centred vertically.
void paintFieldText(HDC dc, const RECT& area, const Element& e, const std::string& text) {
    std::wstring line = host::win::widen(text);
    // Single-line DrawText does not break at CR or LF, so each becomes a space and a CR LF pair
    // shows as two.
    std::replace(line.begin(), line.end(), L'\r', L' ');
    std::replace(line.begin(), line.end(), L'\n', L' ');
    RECT r{area.left + 3, area.top, area.right - 1, area.bottom};
    drawText(dc, line, r, GdiFonts::font(e.font()), fieldText,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The drop-down button at the right of a combo box or date picker; returns the area left of it.
RECT paintDropButton(HDC dc, const RECT& inner) {
    const int width = inner.right - inner.left;
    if (width <= 0 || inner.bottom <= inner.top) return inner;
    // At most 17 pixels and at most half the inside, so the text keeps its share: an inside of 40
    // gives 17, one of 20 gives 10.
    const int w = std::min(17, width / 2);
    RECT button{inner.right - w, inner.top, inner.right, inner.bottom};
    fill(dc, button, arrowFace);
    const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
    // Half the arrow's width, from 1 to 4: a 17-pixel button gives 17 / 3 = 5, capped at 4.
    const int half = std::max(1, std::min(4, w / 3));
    POINT arrow[3] = {{cx - half, cy - half / 2}, {cx + half, cy - half / 2}, {cx, cy + half / 2}};
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(DC_BRUSH));
    // Polygon also outlines with the current pen; the null pen leaves just the filled triangle.
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    ::SetDCBrushColor(dc, arrowMark);
    ::Polygon(dc, arrow, 3);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    return RECT{inner.left, inner.top, inner.right - w, inner.bottom};
}

// The bar fills in proportion to the value's place between min and max: 50 in 0 to 200 is 0.25,
// and an inside of 98 pixels gives 24.5, rounded to 24. A range that is empty or reversed shows an
// empty bar, and a value outside the range is held at the nearer end.
void paintProgressBar(HDC dc, const Element& e, const RECT& r) {
    const RECT inner = paintFieldFrame(dc, r, progressBorder, progressTrough);
    if (inner.right <= inner.left) return;
    const double span = double(e.max()) - double(e.min());
    double fraction = span > 0 ? (double(e.value()) - double(e.min())) / span : 0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    const int filled = int(host::roundHalfEven((inner.right - inner.left) * fraction));
    fill(dc, RECT{inner.left, inner.top, inner.left + filled, inner.bottom}, progressFill);
}

void paintList(HDC dc, const Element& e, const RECT& r) {
    const RECT inner = paintFieldFrame(dc, r, fieldBorder, fieldBack);
    HFONT font = GdiFonts::font(e.font());
    // Line metrics stay zero if GDI cannot supply them; at least one pixel keeps the rows from all
    // landing on the same line.
    const int spacing = std::max(1, GdiFonts::lineMetrics(font).height);
    int y = inner.top + 1;
    for (const std::string& entry : e.entries()) {
        // Rows start at the first entry and stop at the bottom edge; a last row that fits only in
        // part is cut there.
        if (y >= inner.bottom) break;
        RECT line{inner.left + 2, y, inner.right, std::min<LONG>(y + spacing, inner.bottom)};
        drawText(dc, host::win::widen(entry), line, font, fieldText,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        y += spacing;
    }
}

// Tests for what is not a field, so a kind added to ElementKind counts as one until it is named
// here, and it also needs its own case in paintElement.
bool isField(ElementKind kind) {
    return kind != ElementKind::Image && kind != ElementKind::Label;
}

// ---- Images and labels -----------------------------------------------------------------------

void paintLabel(HDC dc, const Element& e, const RECT& r) {
    // The fill comes before the caption test, so an opaque label without a caption still covers
    // what lies behind it.
    if (e.backStyle() != 0) fill(dc, r, colorRef(e.backColor()));
    if (e.caption().empty()) return;
    drawText(dc, GdiPainter::captionText(e.caption()), r, GdiFonts::font(e.font()),
             colorRef(e.foreColor()), GdiPainter::captionFormat(e.alignment()));
}

}  // namespace

// ---- Geometry --------------------------------------------------------------------------------

RECT GdiPainter::pixelRect(float left, float top, float width, float height) {
    // Rounds the edges, not the size. Two elements 22 twips wide at 0 and 22 cover pixels 0 to 1
    // and 1 to 3; a rounded width would give each one pixel and leave a gap before a third at 44.
    // A negative size becomes an empty rectangle at the left or top edge.
    const int x0 = toPixel(left), y0 = toPixel(top);
    const int x1 = toPixel(double(left) + double(width)),
              y1 = toPixel(double(top) + double(height));
    return RECT{x0, y0, std::max(x0, x1), std::max(y0, y1)};
}

RECT GdiPainter::pixelRect(const Element& e) {
    return pixelRect(e.left(), e.top(), e.width(), e.height());
}

std::wstring GdiPainter::captionText(std::string_view caption) {
    const host::ShownText shown = host::shownText(caption);
    std::string text;
    text.reserve(shown.text.size() + 8);
    // accessKey is an index into the narrow text, so the marks go in before widening, which may
    // change the count. An access key that is itself "&" comes out as "&&&": one mark, then the
    // doubled character.
    for (size_t i = 0; i < shown.text.size(); ++i) {
        if (i == shown.accessKey) text += '&';
        text += shown.text[i];
        if (shown.text[i] == '&') text += '&';
    }
    return host::win::widen(text);
}

// Left alignment is DrawText's default and adds no flag. DT_NOPREFIX must stay out, or the marks
// captionText writes would show as text.
UINT GdiPainter::captionFormat(host::Alignment alignment) {
    UINT format = DT_TOP | DT_WORDBREAK;
    if (alignment == host::Alignment::Right) format |= DT_RIGHT;
    if (alignment == host::Alignment::Center) format |= DT_CENTER;
    return format;
}

// ---- The surface's own background ------------------------------------------------------------

void GdiPainter::paintBackground(HDC dc) const {
    const RECT whole = pixelRect(0, 0, surface_.width(), surface_.height());
    fill(dc, whole, colorRef(surface_.backColor()));
    // The background picture sits at the top left corner at its own size, as a form's does.
    if (const host::PictureRef& picture = surface_.backgroundPicture()) {
        pictures_.draw(dc, picture, whole, false);
    }
}

// ---- The element dispatch --------------------------------------------------------------------

void GdiPainter::paintElement(HDC dc, const Element& e) const {
    if (!e.visible()) return;
    // Images and labels are painted whatever drawFields_ says, because the child windows replace
    // field elements only.
    if (isField(e.kind()) && !drawFields_) return;
    const RECT r = pixelRect(e);
    switch (e.kind()) {
        case ElementKind::Image:
            if (const host::PictureRef& picture = e.picture())
                pictures_.draw(dc, picture, r, e.stretch());
            break;
        case ElementKind::Label:
            paintLabel(dc, e, r);
            break;
        case ElementKind::TextBox:
            paintFieldText(dc, paintFieldFrame(dc, r, fieldBorder, fieldBack), e, e.text());
            break;
        case ElementKind::ComboBox:
            // The calls run from the inside out: the frame gives its inside, the button takes the
            // right part of that, and the text gets the rest.
            paintFieldText(dc, paintDropButton(dc, paintFieldFrame(dc, r, fieldBorder, fieldBack)),
                           e, e.text());
            break;
        case ElementKind::ProgressBar:
            paintProgressBar(dc, e, r);
            break;
        case ElementKind::DatePicker:
            paintFieldText(dc, paintDropButton(dc, paintFieldFrame(dc, r, fieldBorder, fieldBack)),
                           e, e.dateText());
            break;
        case ElementKind::List:
            paintList(dc, e, r);
            break;
    }
}

void GdiPainter::paint(HDC dc) const {
    paintBackground(dc);
    const auto& order = surface_.order();
    // The order lists the frontmost element first, so it is walked backwards and nearer elements
    // paint over farther ones.
    for (auto it = order.rbegin(); it != order.rend(); ++it) paintElement(dc, **it);
}

}  // namespace corvane::views::win
