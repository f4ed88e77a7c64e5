// Paints a surface with GDI from its scene alone: back colour, background picture, then every
// visible element from the backmost to the frontmost.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "host/Element.h"
#include "host/Surface.h"
#include "views/win/PictureCache.h"

namespace corvane::views::win {

// One pixel is 15 twips; an element covers the pixels between its edges rounded to the nearest
// pixel (halves to even), so pieces laid edge to edge in twips meet without gap or overlap.
//  - Images draw their picture at its own size, clipped to the element, or stretched smoothly
//    to the element's size; transparent pixels let what lies behind show.
//  - Labels fill their back colour unless transparent and draw their caption in their font and
//    fore colour, aligned left, right or centred. The caption breaks at CR LF and wraps at word
//    boundaries to the label's width; text outside the label is clipped. "&&" shows one "&"
//    and a single "&" underlines the character after it (host/ShownText.h).
//  - Field elements (text box, combo box, progress bar, date picker, visible list) are drawn as
//    plain boxes with their text, unless a live view lays real controls over them.
// Painting never lays out or changes the scene.
class GdiPainter {
public:
    GdiPainter(const host::Surface& surface, PictureCache& pictures)
        : surface_(surface), pictures_(pictures) {}

    // Off when a live view shows the field elements as child windows.
    void setDrawFields(bool on) { drawFields_ = on; }

    // Paints the whole surface with the device's origin at the surface's top left corner.
    void paint(HDC dc) const;

    // The pixels a rectangle given in twips covers.
    static RECT pixelRect(float left, float top, float width, float height);
    static RECT pixelRect(const host::Element& e);

    // The two halves of paint, for a live view that repaints only the elements over a damaged
    // area: the back colour and background picture, then one element (nothing when hidden).
    void paintBackground(HDC dc) const;
    void paintElement(HDC dc, const host::Element& e) const;

    // A label's caption as DrawText takes it: the shown text (host/ShownText.h) with every "&"
    // doubled and one "&" before the access-key character, so that DrawText shows and underlines
    // what the other views show whatever its own rule for odd markers.
    static std::wstring captionText(std::string_view caption);

    // The flags DrawText lays a label's caption out with; "&" marks the underlined character.
    static UINT captionFormat(host::Alignment alignment);

private:
    const host::Surface& surface_;
    PictureCache& pictures_;
    bool drawFields_ = true;
};

}  // namespace corvane::views::win
