// Both glyphs are drawn on one grid: a frame from row 1 to row 13, a title band, a tab row with
// the first tab active, and a row of small buttons in the body. What tells them apart is the
// palette, the main control's orb over the title band's corner, and the classic tabs' raised
// edges.
#include "tools/themegen/ToolboxGlyph.h"

#include <stdexcept>
#include <string>

#include "tools/themegen/Canvas.h"

namespace corvane::themegen {
namespace {

struct GlyphPalette {
    Colour frame, title, tabRow, activeTab, body, button, buttonEdge;
};

// The dialog face colour designers show the toolbox on.
const Colour Background = Colour::hex(0xC0C0C0);

void drawRibbon(Canvas& c, const GlyphPalette& p) {
    c.fillPixels(0, 1, 16, 14, p.frame);
    c.fillPixels(1, 2, 15, 4, p.title);
    c.fillPixels(1, 4, 15, 6, p.tabRow);
    c.fillPixels(3, 4, 8, 6, p.activeTab);
    c.fillPixels(1, 6, 15, 13, p.body);
    // Raised buttons: a face with a shadow below and to the right.
    for (int x : {2, 6, 10}) {
        c.fillPixels(x, 8, x + 3, 11, p.button);
        c.fillPixels(x + 1, 11, x + 4, 12, p.buttonEdge);
        c.fillPixels(x + 3, 9, x + 4, 11, p.buttonEdge);
    }
}

void drawMain(Canvas& c) {
    drawRibbon(c, {Colour::hex(0x3F5F8C), Colour::hex(0x8AA6CE), Colour::hex(0xBFDBFF),
                   Colour::hex(0xF5F8FE), Colour::hex(0xDAE9FD), Colour::hex(0xF9D57F),
                   Colour::hex(0x6F8DB8)});
    // The application orb sits over the title band's left corner.
    c.fillPixels(1, 1, 4, 4, Colour::hex(0xE9A15B));
    c.fillPixels(2, 2, 3, 3, Colour::hex(0xFFF3D6));
    c.fillPixels(3, 4, 8, 5, Colour::hex(0xFFFFFF));
}

void drawClassic(Canvas& c) {
    drawRibbon(c, {Colour::hex(0x404040), Colour::hex(0x0A246A), Colour::hex(0xD4D0C8),
                   Colour::hex(0xE8E6E1), Colour::hex(0xD4D0C8), Colour::hex(0x3A6EA5),
                   Colour::hex(0x808080)});
    // The title band fades to the right as older window captions did.
    c.fillPixels(9, 2, 15, 4, Colour::hex(0xA6CAF0));
    // Raised tabs: a light top and left edge, a dark right edge.
    for (int x : {2, 8}) {
        c.fillPixels(x, 4, x + 5, 5, Colour::hex(0xFFFFFF));
        c.fillPixels(x + 5, 4, x + 6, 6, Colour::hex(0x404040));
    }
}

}  // namespace

std::shared_ptr<host::Picture> drawToolboxBitmap(int id) {
    Canvas canvas(ToolboxWidth, ToolboxHeight, Background);
    if (id == ToolboxBitmapIds[0]) {
        drawMain(canvas);
    } else if (id == ToolboxBitmapIds[1]) {
        drawClassic(canvas);
    } else {
        throw std::runtime_error("no toolbox bitmap " + std::to_string(id));
    }
    return canvas.toPicture([](int) { return Background; }, false, "toolbox:" + std::to_string(id));
}

}  // namespace corvane::themegen
