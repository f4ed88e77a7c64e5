// The theme pictures. Sections: palettes; the background bands every piece is matted against;
// one drawing routine per group of slots (background, window buttons, application button,
// quick-access bar, category frame and dialog launcher, tabs, drop-down arrows, item faces); the
// dispatch from slot to routine.
//
// Pieces are drawn as parts of one larger shape (a frame, a tab, a face) cut at the piece's
// edges, so that a left piece, a stretched centre piece and a right piece join seamlessly.
#include "tools/themegen/ThemePainter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "tools/themegen/Canvas.h"

namespace corvane::themegen {
namespace {

using theme::ThemeEnum;

// ---- Palettes -----------------------------------------------------------------------------------

struct ThemePalette {
    // Background bands from top to bottom (slot 101).
    Colour top, title, tab, bodyTop, bodyBottom, bottomLine;
    // Outside the rounded corners of the background edges, and their outer line.
    Colour outerCorner, edgeLine;
    // Window buttons: glyph on the title band, highlighted tile and the glyph on it.
    Colour windowGlyph, windowTile, windowTileGlyph;
    // Application button: normal, hovered and pressed orb colours.
    Colour orbNormal, orbHover, orbPressed;
    // Quick-access bar body, its outline and the custom-menu glyph.
    Colour quickBar, quickBarLine, quickGlyph;
    // Category frame: outline, body ramp, caption band ramp, launcher glyph.
    Colour frameLine, frameTop, frameBottom, captionTop, captionBottom, launcherGlyph;
    // Active tab fill and outline, hovered tab outline.
    Colour activeTab, activeTabLine, hoverTabLine;
    // Drop-down arrows, normal and highlighted (the catalogue has Silver share Black's, so
    // Silver's entries are never drawn).
    Colour arrow, arrowLit;
};

Colour hex(uint32_t rgb) {
    return Colour::hex(rgb);
}

const ThemePalette& paletteOf(ThemeEnum theme) {
    static const ThemePalette black{
        hex(0x3E424C), hex(0x302F2E), hex(0x535353), hex(0xC6CBD3), hex(0xE7F0F1), hex(0x767676),
        hex(0x1B1B1C), hex(0x0E0E0F), hex(0xE4E6E8), hex(0xA8B1BB), hex(0x1A1C20), hex(0x82848D),
        hex(0xFAC160), hex(0xDD7D32), hex(0x45474D), hex(0x1F2024), hex(0xE4E6E8), hex(0x8E939A),
        hex(0xCED3DA), hex(0xE6ECEE), hex(0x62666D), hex(0x4C4F55), hex(0xF2F3F5), hex(0xDEE1E4),
        hex(0x8A8E94), hex(0x9A9A9A), hex(0x4B4E54), hex(0x1E1F22),
    };
    static const ThemePalette blue{
        hex(0xDAE9FD), hex(0xD1E2F9), hex(0xBFDBFF), hex(0xD3E1F1), hex(0xE0F1FC), hex(0xB0C8E7),
        hex(0x6F8DB8), hex(0x8AA6CE), hex(0x3F5F8C), hex(0xF5F8FE), hex(0x2E4A74), hex(0xD2E0EF),
        hex(0xF9D57F), hex(0xE9A15B), hex(0xC2D7F2), hex(0x9AB6DC), hex(0x3F5F8C), hex(0x9DB8DA),
        hex(0xDDE8F6), hex(0xEEF5FD), hex(0xC4D7EE), hex(0xB4CBE7), hex(0x4D74B0), hex(0xEAF1FB),
        hex(0x8DB2E3), hex(0x9CC0EA), hex(0x15428B), hex(0x0B2B63),
    };
    static const ThemePalette silver{
        hex(0xDADCDF), hex(0xC3C9D1), hex(0xD0D4DD), hex(0xE8EBF2), hex(0xF1F9FA), hex(0xD3D8DF),
        hex(0x7F858E), hex(0x9DA3AC), hex(0x4C535C), hex(0xF7F9FB), hex(0x3E444C), hex(0xE1E3E7),
        hex(0xFFED6E), hex(0xD68309), hex(0xCDD2D9), hex(0xA2A8B1), hex(0x4C535C), hex(0xB3B9C1),
        hex(0xF0F2F6), hex(0xF8FAFB), hex(0xDCE0E6), hex(0xCDD2D9), hex(0x5C626A), hex(0xEBEDF2),
        hex(0xA6ACB5), hex(0xB0B6BF), hex(0x4B4E54), hex(0x1E1F22),
    };
    switch (theme) {
        case ThemeEnum::Black:
            return black;
        case ThemeEnum::Blue:
            return blue;
        case ThemeEnum::Silver:
            return silver;
    }
    return black;
}

// The item faces and the yellow highlight tiles look the same in every theme.
struct FaceLook {
    std::vector<Stop> ramp;
    Colour border;
    float gloss;  // strength of the light line inside the border
};

const FaceLook& hoverFace() {
    static const FaceLook look{{{0.0f, hex(0xF8F6E6)},
                                {0.46f, hex(0xFFEDAE)},
                                {0.5f, hex(0xFFD568)},
                                {1.0f, hex(0xF8F7F2)}},
                               hex(0xDBCE99),
                               0.7f};
    return look;
}

const FaceLook& pressedFace() {
    static const FaceLook look{{{0.0f, hex(0xCDA062)},
                                {0.46f, hex(0xFFA43F)},
                                {0.5f, hex(0xFFB453)},
                                {1.0f, hex(0xE8B772)}},
                               hex(0xC2914E),
                               0.25f};
    return look;
}

// The light background the shared item faces are matted against at their rounded corners.
const Colour FaceMatte = hex(0xE2E8EF);
// The launcher glyph on its yellow ground.
const Colour LauncherGlyphOnYellow = hex(0x6B5524);

// ---- Background bands ---------------------------------------------------------------------------

// Rows of slot 101: title band, tab band, body band.
constexpr int TitleRows = 26;
constexpr int BodyStart = 50;
constexpr int BackgroundRows = 142;
// The rows where the pieces stand on the background: tabs from row 26, categories from row 50.
constexpr int TabRow = 26;
constexpr int FrameRow = 50;
// The category frame's caption band takes its lowest fifth (rounded up, so that the launcher,
// which stands 4 pixels above the frame's bottom, lies wholly within it).
constexpr int FrameRows = 89;
constexpr int CaptionRow = FrameRows - (FrameRows + 4) / 5;
constexpr int LauncherRow = FrameRows - 14 - 4;
static_assert(LauncherRow >= CaptionRow);

Colour bandAt(const ThemePalette& p, int row) {
    row = std::clamp(row, 0, BackgroundRows - 1);
    if (row == 0) return p.top;
    if (row < TitleRows) return mix(p.top, p.title, std::min(1.0f, float(row) / 6.0f));
    if (row < BodyStart) return p.tab;
    if (row == BackgroundRows - 1) return p.bottomLine;
    const float t = float(row - BodyStart) / float(BackgroundRows - 2 - BodyStart);
    return mix(p.bodyTop, p.bodyBottom, t);
}

Shape unite(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) {
        return std::min(a(x, y), b(x, y));
    };
}

Shape outside(Shape s) {
    return [s = std::move(s)](float x, float y) { return -s(x, y); };
}

Shape mirrored(Shape s, float width) {
    return [s = std::move(s), width](float x, float y) { return s(width - x, y); };
}

Paint vertical(std::vector<Stop> stops, float y0, float y1) {
    return [stops = std::move(stops), y0, y1](float, float y) {
        return ramp(stops, (y - y0) / (y1 - y0));
    };
}

// Where a piece of a three-piece group is cut from its whole shape.
enum class Piece { Left, Centre, Right };

// The horizontal extent of the whole shape as seen from a piece of the given width: a left piece
// holds the shape's left end, a right piece its right end, a centre piece neither.
std::pair<float, float> pieceExtent(Piece piece, int width) {
    constexpr float Far = 40;
    switch (piece) {
        case Piece::Left:
            return {0, float(width) + Far};
        case Piece::Centre:
            return {-Far, float(width) + Far};
        case Piece::Right:
            return {-Far, float(width)};
    }
    return {0, 0};
}

// ---- Background (101 to 103) ------------------------------------------------------------------

void drawBackground(Canvas& c, const ThemePalette& p) {
    for (int y = 0; y < c.height(); ++y) c.fillPixels(0, y, c.width(), y + 1, bandAt(p, y));
}

// The edges are the bands with a rounded outer side: window corners at top and bottom, and a
// dark outer line along the side.
void drawBackgroundEdge(Canvas& c, const ThemePalette& p, bool right) {
    const float w = float(c.width());
    constexpr float Radius = 6;
    Shape panel = roundedRect(0, 0, w + 20, float(c.height()), Radius);
    Shape line = intersect(insideBand(panel, 1), [](float x, float) { return x - 6.5f; });
    Shape highlight = intersect(insideBand(roundedRect(1, 1, w + 20, float(c.height()) - 1, 5), 1),
                                [](float x, float) { return x - 5.5f; });
    if (right) {
        panel = mirrored(panel, w);
        line = mirrored(line, w);
        highlight = mirrored(highlight, w);
    }
    c.fill(outside(panel), p.outerCorner);
    c.fill(panel, [&](float, float y) { return bandAt(p, int(y)); });
    c.fill(highlight, Colour{255, 255, 255, 0.18f});
    c.fill(line, p.edgeLine);
}

// ---- Window buttons (104 to 109) ----------------------------------------------------------------

enum class WindowGlyph { Minimise, Restore, Close };

void drawWindowButton(Canvas& c, const ThemePalette& p, WindowGlyph glyph, bool lit) {
    Colour ink = p.windowGlyph;
    if (lit) {
        // A tile hanging from the top edge, lighter than the band, with a soft gloss.
        Shape tile = roundedRect(0, -4, float(c.width()), float(c.height()), 3);
        c.fill(tile, vertical({{0, lighten(p.windowTile, 0.45f)},
                               {0.5f, lighten(p.windowTile, 0.1f)},
                               {0.52f, p.windowTile},
                               {1, lighten(p.windowTile, 0.2f)}},
                              0, float(c.height())));
        c.fill(insideBand(tile, 1), darken(p.windowTile, 0.3f));
        ink = p.windowTileGlyph;
    }
    switch (glyph) {
        case WindowGlyph::Minimise:
            c.fill(roundedRect(15, 14, 25, 16, 0.3f), ink);
            break;
        case WindowGlyph::Restore: {
            Shape front = roundedRect(14, 9, 23, 17, 0.3f);
            Shape back = roundedRect(17, 6, 26, 14, 0.3f);
            auto frame = [](Shape s, float top, float x0, float x1) {
                return unite(insideBand(s, 1), roundedRect(x0, top, x1, top + 2, 0));
            };
            c.fill(intersect(frame(back, 6, 17, 26), outside(front)), ink);
            c.fill(frame(front, 9, 14, 23), ink);
            break;
        }
        case WindowGlyph::Close:
            c.fill(unite(segment(16.5f, 8, 23.5f, 15, 1.05f), segment(23.5f, 8, 16.5f, 15, 1.05f)),
                   ink);
            break;
    }
}

// ---- Application button (110 to 112) ------------------------------------------------------------

// A glossy orb: a dark rim, a body lit from below its centre, and a white gloss over its top.
void drawOrb(Canvas& c, Colour base) {
    const float cx = float(c.width()) / 2, cy = float(c.height()) / 2;
    const float r = std::min(cx, cy) - 1.0f;
    c.fill(circle(cx, cy, r),
           vertical({{0, darken(base, 0.25f)}, {1, darken(base, 0.5f)}}, cy - r, cy + r));
    c.fill(circle(cx, cy, r - 1.3f), [=](float x, float y) {
        const float d = std::hypot(x - cx, (y - (cy + r * 0.45f)) * 1.1f) / (r * 1.45f);
        return ramp({{0, lighten(base, 0.55f)}, {0.45f, base}, {1, darken(base, 0.35f)}}, d);
    });
    c.fill(ellipse(cx, cy - r * 0.42f, r * 0.74f, r * 0.52f), [=](float, float y) {
        const float t = (y - (cy - r * 0.94f)) / (r * 1.04f);
        return Colour{255, 255, 255, 0.85f - 0.75f * std::clamp(t, 0.0f, 1.0f)};
    });
    c.fill(insideBand(circle(cx, cy, r - 1.3f), 1), Colour{255, 255, 255, 0.22f});
}

// ---- Quick-access bar (113 to 117) --------------------------------------------------------------

// The bar runs from row 3 to row 22, a lighter band with an outline; the body piece is uniform
// across so that it stretches, the end cap closes it with a round end.
constexpr float BarTop = 3;
constexpr float BarBottom = 23;

void drawQuickBar(Canvas& c, const ThemePalette& p, bool endCap) {
    const float right = endCap ? float(c.width()) - 1 : float(c.width()) + 40;
    Shape bar = roundedRect(-40, BarTop, right, BarBottom, (BarBottom - BarTop) / 2);
    c.fill(bar, vertical({{0, lighten(p.quickBar, 0.14f)},
                          {0.5f, p.quickBar},
                          {1, darken(p.quickBar, 0.06f)}},
                         BarTop, BarBottom));
    c.fill(insideBand(
               roundedRect(-40, BarTop + 1, right - 1, BarBottom - 1, (BarBottom - BarTop) / 2 - 1),
               1),
           Colour{255, 255, 255, 0.2f});
    c.fill(insideBand(bar, 1), p.quickBarLine);
}

// A rounded tile in the highlight look (the yellow hover face).
void drawYellowTile(Canvas& c, float x0, float y0, float x1, float y1, float radius) {
    const FaceLook& look = hoverFace();
    Shape tile = roundedRect(x0, y0, x1, y1, radius);
    c.fill(tile, vertical(look.ramp, y0, y1));
    c.fill(insideBand(roundedRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, radius - 1), 1),
           Colour{255, 255, 255, look.gloss * 0.7f});
    c.fill(insideBand(tile, 1), look.border);
}

// The custom-menu glyph: a short bar above a small downward arrow.
void drawCustomGlyph(Canvas& c, Colour ink) {
    const float cx = float(c.width()) / 2;
    c.fill(roundedRect(cx - 2.5f, 10, cx + 2.5f, 11, 0), ink);
    c.fill(polygon({{cx - 3, 13}, {cx + 3, 13}, {cx, 16}}), ink);
}

// ---- Category frame and dialog launcher (118 to 126) --------------------------------------------

// The inside of a category frame at one of its rows: the body ramp, a soft line, then the caption
// band ramp. The launcher stands on the caption band and is matted against the same rows.
Colour frameInside(const ThemePalette& p, int row, bool lit) {
    auto light = [lit](Colour c, float t) { return lit ? lighten(c, t) : c; };
    if (row < CaptionRow) {
        return light(mix(p.frameTop, p.frameBottom, float(row) / float(CaptionRow - 1)), 0.35f);
    }
    const float t = float(row - CaptionRow) / float(FrameRows - 1 - CaptionRow);
    const Colour band = light(mix(p.captionTop, p.captionBottom, std::clamp(t, 0.0f, 1.0f)), 0.3f);
    return row == CaptionRow ? mix(band, p.frameLine, 0.45f) : band;
}

// A rounded frame in the body colour whose lowest fifth is the darker caption band; the right
// piece leaves its last column to the background, the gap before the next category.
void drawFrame(Canvas& c, const ThemePalette& p, Piece piece, bool lit) {
    auto [x0, x1] = pieceExtent(piece, c.width());
    if (piece == Piece::Right) x1 -= 1;
    const float h = float(c.height());
    Shape frame = roundedRect(x0, 0, x1, h, 3);
    c.fill(frame, [&](float, float y) { return frameInside(p, int(y), lit); });
    // A light line inside the outline over the body.
    c.fill(intersect(insideBand(roundedRect(x0 + 1, 1, x1 - 1, h - 1, 2), 1),
                     [](float, float y) { return y - float(CaptionRow); }),
           Colour{255, 255, 255, lit ? 0.8f : 0.55f});
    c.fill(insideBand(frame, 1), lit ? lighten(p.frameLine, 0.15f) : p.frameLine);
}

// A small square open at the lower right, with an arrow running into that corner.
void drawLauncherGlyph(Canvas& c, Colour ink) {
    c.fill(roundedRect(3, 3, 10, 4, 0), ink);
    c.fill(roundedRect(3, 3, 4, 10, 0), ink);
    c.fill(segment(6, 6, 9.6f, 9.6f, 0.6f), ink);
    c.fill(polygon({{11.5f, 11.5f}, {7.2f, 11.5f}, {11.5f, 7.2f}}), ink);
}

// ---- Tabs (127 to 132) --------------------------------------------------------------------------

// Tabs stand on the tab band with rounded top corners and an open bottom. The active tab fades
// into the body colour at its foot, so it joins the body below; the hovered tab is a lighter
// outlined tab over the band.
void drawTab(Canvas& c, const ThemePalette& p, Piece piece, bool active) {
    auto [x0, x1] = pieceExtent(piece, c.width());
    const float h = float(c.height());
    Shape tab = roundedRect(x0, 1, x1, h + 8, 3);
    if (active) {
        c.fill(tab, vertical({{0, lighten(p.activeTab, 0.35f)},
                              {0.35f, p.activeTab},
                              {1, bandAt(p, BodyStart)}},
                             1, h - 0.5f));
        c.fill(insideBand(roundedRect(x0 + 1, 2, x1 - 1, h + 8, 2), 1),
               Colour{255, 255, 255, 0.6f});
        c.fill(insideBand(tab, 1), p.activeTabLine);
    } else {
        c.fill(tab, vertical({{0, lighten(p.tab, 0.4f)}, {1, lighten(p.tab, 0.12f)}}, 1, h));
        c.fill(insideBand(roundedRect(x0 + 1, 2, x1 - 1, h + 8, 2), 1),
               Colour{255, 255, 255, 0.35f});
        c.fill(insideBand(tab, 1), p.hoverTabLine);
    }
}

// ---- Drop-down arrows (133, 134) ----------------------------------------------------------------

void drawArrow(Canvas& c, Colour ink) {
    // Rows of 5, 3 and 1 pixels; the fourth row stays clear.
    c.fillPixels(0, 0, 5, 1, ink);
    c.fillPixels(1, 1, 4, 2, ink);
    c.fillPixels(2, 2, 3, 3, ink);
}

// ---- Item faces (135 to 140) --------------------------------------------------------------------

void drawFace(Canvas& c, const FaceLook& look, Piece piece) {
    auto [x0, x1] = pieceExtent(piece, c.width());
    const float h = float(c.height());
    // The corner radius stays within the 3-pixel edge pieces, so that their inner column is
    // already straight and meets the centre piece without a step.
    Shape face = roundedRect(x0, 0, x1, h, 2.5f);
    c.fill(face, vertical(look.ramp, 0, h));
    c.fill(insideBand(roundedRect(x0 + 1, 1, x1 - 1, h - 1, 1.5f), 1),
           Colour{255, 255, 255, look.gloss});
    c.fill(insideBand(face, 1), look.border);
}

// ---- Slots --------------------------------------------------------------------------------------

// The background row beneath row 0 of a slot's picture where the control shows it.
int backgroundRowOf(int slot) {
    if (slot >= 121 && slot <= 126) return FrameRow;
    if (slot >= 127 && slot <= 132) return TabRow;
    return 0;
}

}  // namespace

std::shared_ptr<host::Picture> drawThemePicture(const theme::ThemeSlot& slot, ThemeEnum asked) {
    // A shared picture is drawn from the first theme that shares it.
    ThemeEnum theme = asked;
    if (theme::contains(slot.sharedIn, asked)) {
        for (const theme::ThemeInfo& t : theme::themes()) {
            if (theme::contains(slot.sharedIn, t.theme)) {
                theme = t.theme;
                break;
            }
        }
    }
    const ThemePalette& p = paletteOf(theme);
    Canvas c(slot.width, slot.height);
    std::function<Colour(int)> matte = [&p, row0 = backgroundRowOf(slot.slot)](int row) {
        return bandAt(p, row0 + row);
    };

    switch (slot.slot) {
        case 101:
            drawBackground(c, p);
            break;
        case 102:
            drawBackgroundEdge(c, p, false);
            break;
        case 103:
            drawBackgroundEdge(c, p, true);
            break;
        case 104:
            drawWindowButton(c, p, WindowGlyph::Minimise, false);
            break;
        case 105:
            drawWindowButton(c, p, WindowGlyph::Minimise, true);
            break;
        case 106:
            drawWindowButton(c, p, WindowGlyph::Restore, false);
            break;
        case 107:
            drawWindowButton(c, p, WindowGlyph::Restore, true);
            break;
        case 108:
            drawWindowButton(c, p, WindowGlyph::Close, false);
            break;
        case 109:
            drawWindowButton(c, p, WindowGlyph::Close, true);
            break;
        case 110:
            drawOrb(c, p.orbNormal);
            break;
        case 111:
            drawOrb(c, p.orbHover);
            break;
        case 112:
            drawOrb(c, p.orbPressed);
            break;
        case 113:
            drawQuickBar(c, p, false);
            break;
        case 114:
            drawQuickBar(c, p, true);
            break;
        case 115:
            drawCustomGlyph(c, p.quickGlyph);
            break;
        case 116:
            drawYellowTile(c, 0, 2, float(c.width()), 24, 3);
            drawCustomGlyph(c, LauncherGlyphOnYellow);
            break;
        case 117:
            drawYellowTile(c, 0, 1, float(c.width()), 25, 3);
            break;
        case 118:
        case 119: {
            const bool lit = slot.slot == 119;
            matte = [&p, lit](int row) { return frameInside(p, LauncherRow + row, lit); };
            drawLauncherGlyph(c, p.launcherGlyph);
            break;
        }
        case 120:
            matte = [&p](int row) { return frameInside(p, LauncherRow + row, true); };
            drawYellowTile(c, 0, 0, float(c.width()), float(c.height()), 2);
            drawLauncherGlyph(c, LauncherGlyphOnYellow);
            break;
        case 121:
            drawFrame(c, p, Piece::Left, false);
            break;
        case 122:
            drawFrame(c, p, Piece::Centre, false);
            break;
        case 123:
            drawFrame(c, p, Piece::Right, false);
            break;
        case 124:
            drawFrame(c, p, Piece::Left, true);
            break;
        case 125:
            drawFrame(c, p, Piece::Centre, true);
            break;
        case 126:
            drawFrame(c, p, Piece::Right, true);
            break;
        case 127:
            drawTab(c, p, Piece::Left, true);
            break;
        case 128:
            drawTab(c, p, Piece::Centre, true);
            break;
        case 129:
            drawTab(c, p, Piece::Right, true);
            break;
        case 130:
            drawTab(c, p, Piece::Left, false);
            break;
        case 131:
            drawTab(c, p, Piece::Centre, false);
            break;
        case 132:
            drawTab(c, p, Piece::Right, false);
            break;
        case 133:
            drawArrow(c, p.arrow);
            break;
        case 134:
            drawArrow(c, p.arrowLit);
            break;
        case 135:
            drawFace(c, pressedFace(), Piece::Left);
            break;
        case 136:
            drawFace(c, pressedFace(), Piece::Centre);
            break;
        case 137:
            drawFace(c, pressedFace(), Piece::Right);
            break;
        case 138:
            drawFace(c, hoverFace(), Piece::Left);
            break;
        case 139:
            drawFace(c, hoverFace(), Piece::Centre);
            break;
        case 140:
            drawFace(c, hoverFace(), Piece::Right);
            break;
        default:
            assert(false && "slot outside the catalogue");
    }
    if (slot.slot >= 135) matte = [](int) { return FaceMatte; };

    const std::string source =
        std::string(theme::themeInfo(asked).resourceType) + ":" + std::to_string(slot.slot);
    return c.toPicture(matte, slot.transparentInTheme(asked), source);
}

}  // namespace corvane::themegen
