// Paints a surface with QPainter from its scene alone: back colour, background picture, then
// every visible element from the backmost to the frontmost.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include "host/Picture.h"
#include "host/Surface.h"

namespace corvane::views {

// One pixel is 15 twips; an element covers the pixels between its edges rounded to the nearest
// pixel (halves to even), so pieces laid edge to edge in twips meet without gap or overlap.
//  - Images draw their picture at its own size, clipped to the element, or stretched smoothly
//    to the element's size; transparent pixels let what lies behind show.
//  - Labels fill their back colour unless transparent and draw their caption in their font and
//    fore colour, aligned left, right or centred. The caption breaks at CR LF and wraps at word
//    boundaries to the label's width, a word longer than the width running on; text outside
//    the label is clipped. "&&" shows one "&" and a single "&" underlines the character after
//    it (host/ShownText.h).
//  - Field elements (text box, combo box, progress bar, date picker, visible list) are drawn as
//    the widgets that show them would look, unless a live view lays real widgets over them.
// Painting never lays out or changes the scene.
class SurfacePainter {
public:
    explicit SurfacePainter(const host::Surface& surface) : surface_(surface) {}

    // Off when a live view mirrors the field elements as child widgets.
    void setDrawFields(bool on) { drawFields_ = on; }

    // Paints the whole surface with the painter's origin at the surface's top left corner. The
    // painter's device should be at 96 dpi for fonts to take their host sizes (QtFonts).
    void paint(QPainter& painter) const;

    // The pixels a rectangle given in twips covers.
    static QRect pixelRect(float left, float top, float width, float height);
    static QRect pixelRect(const host::Element& e);
    // The picture's pixels as an image that shares them; valid while the picture lives.
    static QImage imageOf(const host::Picture& picture);

    // The two halves of paint, for a live view that repaints only the elements over a damaged
    // area: the back colour and background picture, then one element (nothing when hidden).
    void paintBackground(QPainter& p) const;
    void paintElement(QPainter& p, const host::Element& e) const;

    // A progress bar's box filled for its value, as a picture and a live window both draw it.
    static void paintProgressBar(QPainter& p, const QRect& r, double minimum, double maximum,
                                 double value);

private:
    const host::Surface& surface_;
    bool drawFields_ = true;
};

}  // namespace corvane::views
