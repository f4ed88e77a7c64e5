// The contact sheet: a flow layout of enlarged pictures with labels in a tiny built-in font.
#include "tools/themegen/Montage.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>
#include <string_view>

namespace corvane::themegen {
namespace {

// ---- A 5 x 7 bitmap font for the labels ---------------------------------------------------------

struct Glyph {
    char c;
    // Seven rows of five characters, '#' marking ink. Sheet::text reads exactly this many, so a
    // shorter row would be read past its end.
    std::array<const char*, 7> rows;
};

// clang-format off
constexpr Glyph Font[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
};
// clang-format on

const Glyph* glyphOf(char c) {
    for (const Glyph& g : Font) {
        if (g.c == c) return &g;
    }
    // The font holds the digits and some capitals; callers must handle null for everything else.
    return nullptr;
}

// ---- The sheet ----------------------------------------------------------------------------------

const uint32_t SheetColour = 0xFF4A4D52;
const uint32_t LabelColour = 0xFFF0F0F0;
// Two close pinks mark transparent pixels and differ from the grey of the sheet.
const uint32_t CheckerLight = 0xFFFFC8F0;
const uint32_t CheckerDark = 0xFFE890D8;

// The pixel buffer that the contact sheet is drawn into. It is used once: draw first, then call
// finish, which gives the pixels away.
class Sheet {
public:
    Sheet(int width, int height, uint32_t fill)
        : width_(width), height_(height), pixels_(size_t(width) * size_t(height), fill) {}

    void set(int x, int y, uint32_t argb) {
        // Clipping here lets picture and text draw past the edges without checks of their own.
        if (x >= 0 && y >= 0 && x < width_ && y < height_) {
            pixels_[size_t(y) * size_t(width_) + size_t(x)] = argb;
        }
    }

    // The picture enlarged scale times; transparent pixels show a checkerboard of one cell per
    // source pixel.
    void picture(const host::Picture& p, int x0, int y0, int scale) {
        for (int y = 0; y < p.height(); ++y) {
            for (int x = 0; x < p.width(); ++x) {
                uint32_t argb = p.pixel(x, y);
                // Only alpha 0 counts as transparent; other pixels are copied as they are, without
                // blending.
                if ((argb >> 24) == 0) argb = (x + y) % 2 ? CheckerDark : CheckerLight;
                for (int dy = 0; dy < scale; ++dy) {
                    // At scale 4 the source pixel (2, 1) fills columns x0 + 8 to x0 + 11 and rows
                    // y0 + 4 to y0 + 7.
                    for (int dx = 0; dx < scale; ++dx)
                        set(x0 + x * scale + dx, y0 + y * scale + dy, argb);
                }
            }
        }
    }

    void text(std::string_view s, int x0, int y0, int scale, uint32_t argb) {
        for (size_t i = 0; i < s.size(); ++i) {
            const Glyph* g = glyphOf(s[i]);
            // A character without a glyph still takes its place, because the position comes from
            // i.
            if (!g) continue;
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    if (g->rows[size_t(row)][col] != '#') continue;
                    for (int dy = 0; dy < scale; ++dy) {
                        for (int dx = 0; dx < scale; ++dx) {
                            set(x0 + (int(i) * 6 + col) * scale + dx, y0 + row * scale + dy, argb);
                        }
                    }
                }
            }
        }
    }

    std::shared_ptr<host::Picture> finish() {
        // Moving the pixels avoids a copy of the sheet, but leaves nothing to draw on afterwards.
        return std::make_shared<host::Picture>(width_, height_, std::move(pixels_), "montage");
    }

private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

int textWidth(std::string_view s, int scale) {
    // Six columns a character, five of glyph and one of space, the same step as in Sheet::text.
    // The space after the last one is included: "101" at scale 2 is 36 wide.
    return int(s.size()) * 6 * scale;
}

// ---- The mock-up --------------------------------------------------------------------------------

// Pieces placed as the control places them, centre pieces stretched, transparent pixels letting
// what lies beneath show through.
class MockUp {
public:
    MockUp(int width, int height)
        : width_(width), height_(height), pixels_(size_t(width) * size_t(height), 0xFF000000) {}

    void place(const host::Picture& p, int x0, int y0, int width = -1) {
        // A negative width means the picture's own width, without stretching.
        if (width < 0) width = p.width();
        for (int y = 0; y < p.height(); ++y) {
            for (int x = 0; x < width; ++x) {
                // Picks the source column by integer division. A piece 3 wide stretched to 40
                // shows column 0 for x = 0 to 13, column 1 for 14 to 26 and column 2 for 27 to 39.
                // The result stays below p.width() because x is below width.
                const uint32_t argb = p.pixel(x * p.width() / width, y);
                const int tx = x0 + x, ty = y0 + y;
                // Skipped pixels keep what was placed before, so the order of the place calls
                // decides what lies on top.
                if ((argb >> 24) == 0 || tx < 0 || ty < 0 || tx >= width_ || ty >= height_)
                    continue;
                pixels_[size_t(ty) * size_t(width_) + size_t(tx)] = argb;
            }
        }
    }

    host::Picture picture() const { return host::Picture(width_, height_, pixels_, "mock-up"); }

private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

host::Picture mockUp(const ThemePictures& t) {
    // Slot 101 is at index 0. Nothing checks the range, so the theme must bring all pictures up to
    // slot 140.
    auto slot = [&](int n) -> const host::Picture& { return *t.slots[size_t(n - 101)]; };
    constexpr int W = 360;
    MockUp m(W, 142);
    // The background goes first, stretched over the full width, and its two edges then cover its
    // ends.
    m.place(slot(101), 0, 0, W);
    m.place(slot(102), 0, 0);
    m.place(slot(103), W - slot(103).width(), 0);
    // Title band: window buttons (maximise highlighted), application button, quick-access bar
    // with two top buttons (the first highlighted) and the custom-menu button.
    m.place(slot(108), W - 40, 0);
    m.place(slot(107), W - 80, 0);
    m.place(slot(104), W - 120, 0);
    m.place(slot(113), 49, 0, 44);
    // The highlight tile comes after the bar body because both start at column 49, and before the
    // end cap at 93.
    m.place(slot(117), 49, 0);
    m.place(slot(114), 93, 0);
    m.place(slot(115), 106, 0);
    // Tab strip: the active tab and a hovered one.
    m.place(slot(127), 56, 26);
    // The positions chain: the left piece starts at 56, the centre at 66 and, 36 wide, ends at 102
    // where the right piece begins. The hovered tab does the same with 130 + 30 = 160.
    m.place(slot(128), 66, 26, 36);
    m.place(slot(129), 102, 26);
    m.place(slot(130), 120, 26);
    m.place(slot(131), 130, 26, 30);
    m.place(slot(132), 160, 26);
    // A normal category with a hovered and a pressed item and their arrows, then two
    // highlighted categories, one with the launcher under the mouse.
    auto category = [&](int left, int body, bool lit, int launcher) {
        m.place(slot(lit ? 124 : 121), left, 50);
        m.place(slot(lit ? 125 : 122), left + 4, 50, body);
        m.place(slot(lit ? 126 : 123), left + 4 + body, 50);
        // The launcher's top is row 121, which is 71 below the frame's top at 50. ThemePainter
        // mattes the launcher for that same row, 89 - 14 - 4, so moving it here would make its
        // ground mismatch the caption band.
        m.place(slot(launcher), left + 4 + body - 15 + 1, 50 + 89 - 18);
        // The next category's left edge: the first starts at 6 with body 120, so the second starts
        // at 6 + 4 + 120 + 5 = 135 and the third at 135 + 4 + 100 + 5 = 244.
        return left + 4 + body + 5;
    };
    int next = category(6, 120, false, 118);
    // The faces and arrows come after the category they stand on, whose frame would otherwise
    // cover them. Each arrow likewise follows its face.
    m.place(slot(138), 12, 54);
    m.place(slot(139), 15, 54, 40);
    m.place(slot(140), 55, 54);
    m.place(slot(133), 32, 108);
    m.place(slot(135), 64, 54);
    m.place(slot(136), 67, 54, 40);
    m.place(slot(137), 107, 54);
    m.place(slot(134), 84, 108);
    next = category(next, 100, true, 120);
    category(next, 80, true, 119);
    // The application button is placed last, over everything it overlaps; the rest shows through
    // its transparent pixels.
    m.place(slot(110), 0, 0);
    return m.picture();
}

}  // namespace

std::shared_ptr<host::Picture> drawMontage(const std::vector<ThemePictures>& themes, int scale) {
    assert(scale >= 1);
    const int gap = 3 * scale;
    // Integer division gives 0 at scale 1, both here and for mockScale, so each is held to at
    // least 1.
    const int labelScale = std::max(1, scale / 2);
    const int labelHeight = 7 * labelScale + gap;
    const int mockScale = std::max(1, scale * 3 / 4);

    // Each theme's block: its name, then one line per group of slots (chrome, the pieces of the
    // bar, tabs and categories, the item faces), then the mock-up.
    auto startsLine = [](int slot) { return slot == 113 || slot == 135; };
    // Laid out first and drawn later, once the sheet's size is known. The picture is borrowed from
    // themes or from mockUps, and both must outlive the drawing loop.
    struct Item {
        const host::Picture* picture;
        std::string label;
        int pictureScale;
        int x, y;
    };
    struct Title {
        std::string text;
        int y;
    };
    std::vector<Item> items;
    std::vector<Title> titles;
    std::vector<host::Picture> mockUps;
    // Items point at elements of mockUps, so the vector must not reallocate while it grows; there
    // is one mock-up per theme.
    mockUps.reserve(themes.size());
    int y = gap, sheetWidth = 0;
    for (const ThemePictures& t : themes) {
        titles.push_back({std::string(theme::themeInfo(t.theme).resourceType), y});
        y += 7 * scale + gap;
        int x = gap, lineHeight = 0;
        // Moves y below the tallest item of the line and starts again at the left margin. add
        // reads the same x, y and lineHeight.
        auto newLine = [&] {
            y += lineHeight + gap;
            x = gap;
            lineHeight = 0;
        };
        auto add = [&](const host::Picture& p, std::string label, int s) {
            items.push_back({&p, label, s, x, y});
            // The wider of picture and label sets the step, so labels do not run into each other.
            // At scale 4 a picture 5 wide takes 20, but its three-digit label takes 36, so x moves
            // by 36 + 12 = 48.
            x += std::max(p.width() * s, textWidth(label, labelScale)) + gap;
            // x already includes the gap after the item, which becomes the sheet's right margin.
            sheetWidth = std::max(sheetWidth, x);
            lineHeight = std::max(lineHeight, p.height() * s + labelHeight);
        };
        for (size_t i = 0; i < t.slots.size(); ++i) {
            const int slot = 101 + int(i);
            if (startsLine(slot)) newLine();
            add(*t.slots[i], std::to_string(slot), scale);
        }
        // Ends the last line of slots, so that the mock-up gets a line to itself.
        newLine();
        mockUps.push_back(mockUp(t));
        add(mockUps.back(), "", mockScale);
        newLine();
        y += 2 * gap;
    }

    // Only now are the width of the widest line and the total height known.
    Sheet sheet(sheetWidth, y, SheetColour);
    for (const Title& title : titles) sheet.text(title.text, gap, title.y, scale, LabelColour);
    for (const Item& item : items) {
        sheet.picture(*item.picture, item.x, item.y, item.pictureScale);
        // The label starts half a gap below the picture; labelHeight counts a whole gap, so about
        // as much stays free beneath it.
        sheet.text(item.label, item.x,
                   item.y + item.picture->height() * item.pictureScale + gap / 2, labelScale,
                   LabelColour);
    }
    return sheet.finish();
}

}  // namespace corvane::themegen
