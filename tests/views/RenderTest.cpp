// Offscreen rendering of surfaces, checked by reading pixels: pictures, transparency, labels,
// fields, visibility, colours, fonts, text metrics and PNG output.
#include <gtest/gtest.h>

#include <QColor>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "ImageDifference.h"
#include "host/HostError.h"
#include "host/PngCodec.h"
#include "host/Surface.h"
#include "views/qt/QtView.h"

namespace corvane::views {
namespace {

using host::Alignment;
using host::ElementKind;
using host::ElementProps;

constexpr float tw(double px) {
    return float(px * 15);
}

// OLE 0x00BBGGRR for the surface back, and the RGB it must show as.
constexpr int32_t backOle = 0x336699;
constexpr QRgb backRgb = 0xFF996633;
constexpr uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF;

std::shared_ptr<host::Picture> picture(int w, int h, std::vector<uint32_t> pixels) {
    return std::make_shared<host::Picture>(w, h, std::move(pixels), "test");
}

ElementProps box(double x, double y, double w, double h) {
    ElementProps p;
    p.left = tw(x);
    p.top = tw(y);
    p.width = tw(w);
    p.height = tw(h);
    return p;
}

// A 300 x 150 pixel surface; each test adds its elements frontmost first.
class RenderTest : public ::testing::Test {
protected:
    RenderTest() : surface_("Render", tw(300), tw(150)) { surface_.setBackColor(backOle); }

    QImage render() {
        QImage image = renderSurface(surface_);
        EXPECT_EQ(image.size(), QSize(300, 150));
        return image;
    }

    host::Element& image(const std::string& name, ElementProps p, host::PictureRef pic,
                         bool stretch) {
        p.stretch = stretch;
        float w = p.width, h = p.height;
        host::Element& e = surface_.addSingle(name, ElementKind::Image, p);
        e.setPicture(std::move(pic));
        // Keep the size asked for even where the picture would set its own.
        e.setWidth(w);
        e.setHeight(h);
        return e;
    }

    host::Element& label(const std::string& name, ElementProps p, std::string caption) {
        p.caption = std::move(caption);
        p.foreColor = 0x000000;
        p.backStyle = 0;
        return surface_.addSingle(name, ElementKind::Label, p);
    }

    host::Surface surface_;
};

// The pixels that differ from the colour around them, with their bounding box.
struct Ink {
    int count = 0;
    QRect bounds;
};

Ink inkIn(const QImage& img, const QRect& area, QRgb around) {
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (img.pixel(x, y) == around) continue;
            ++ink.count;
            ink.bounds = ink.bounds.united(QRect(x, y, 1, 1));
        }
    }
    return ink;
}

// Pixels in area darker than mid grey.
int darkIn(const QImage& img, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) n += qGray(img.pixel(x, y)) < 128;
    }
    return n;
}

// Pixels outside area that are not the colour around it.
int inkOutside(const QImage& img, const QRect& area, QRgb around) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (!area.contains(x, y) && img.pixel(x, y) != around) ++n;
        }
    }
    return n;
}

TEST_F(RenderTest, BackColourWhereNothingCovers) {
    image("img", box(100, 50, 10, 10), host::makeSolidPicture(10, 10, red, "r"), false);
    QImage img = render();
    for (QPoint p : {QPoint(0, 0), QPoint(299, 149), QPoint(99, 55), QPoint(110, 55)}) {
        EXPECT_EQ(img.pixel(p), backRgb) << p.x() << "," << p.y();
    }
    EXPECT_EQ(img.pixel(100, 50), red);
}

TEST(OleColor, PlainAndSystemColours) {
    struct Case {
        const char* name;
        int32_t ole;
        QRgb rgb;
    };
    const Case cases[] = {
        {"red is the low byte", 0x0000FF, 0xFFFF0000},
        {"blue is the third byte", 0xFF0000, 0xFF0000FF},
        {"mixed", backOle, backRgb},
        {"window text", host::ColorWindowText, 0xFF000000},
        {"button face", host::ColorButtonFace, 0xFFF0F0F0},
        {"window", host::ColorWindow, 0xFFFFFFFF},
        {"highlight", int32_t(0x8000000D), 0xFF0078D7},
        {"unknown system index", int32_t(0x800000FF), 0xFF000000},
    };
    for (const Case& c : cases) EXPECT_EQ(oleColor(c.ole).rgba(), c.rgb) << c.name;
}

TEST(RenderSize, SurfaceTwipsRoundToPixelsHalvesToEven) {
    struct Case {
        float width, height;
        QSize pixels;
    };
    const Case cases[] = {
        {4500, 2250, {300, 150}},
        {4507.5f, 22.5f, {300, 2}},  // 300.5 and 1.5 pixels
        {4522.5f, 7.5f, {302, 1}},   // 301.5 and 0.5, which would be no pixel at all
        {0, 0, {1, 1}},
    };
    for (const Case& c : cases) {
        host::Surface s("S", c.width, c.height);
        EXPECT_EQ(renderSurface(s).size(), c.pixels) << c.width << " x " << c.height;
    }
}

// A render is bounded as every picture is, by its area and by its sides; one beyond is refused,
// naming its size and the bounds, before any pixel memory is asked for.
TEST(RenderSize, PicturesBeyondTheBoundsAreRefused) {
    struct Case {
        float width, height;
        const char* refused;  // the size the refusal names, or null for a picture
    };
    const Case cases[] = {
        {tw(8192), tw(8192), nullptr},  // 2^26 pixels
        {tw(8192), tw(8193), "8192 x 8193"},
        {tw(32767), tw(2), nullptr},  // the longest side
        {tw(32768), tw(1), "32768 x 1"},
        {1e8f, 9000, "6666667 x 600"},
        {std::numeric_limits<float>::max(), 0, " x 1 pixel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        host::Surface s("S", c.width, c.height);
        if (!c.refused) {
            EXPECT_EQ(renderSurface(s).size(),
                      QSize(int(std::lround(c.width / 15)), int(std::lround(c.height / 15))));
            continue;
        }
        try {
            renderSurface(s);
            ADD_FAILURE() << "rendered";
        } catch (const host::HostError& e) {
            EXPECT_EQ(e.number(), 7);
            for (const char* part : {c.refused, "67108864 pixels", "32767 pixels a side"}) {
                EXPECT_NE(e.description().find(part), std::string::npos) << e.description();
            }
        }
    }
}

TEST_F(RenderTest, ImageAtItsPlaceAtItsOwnSize) {
    // Left half red, right half blue, so a mirrored or shifted picture shows.
    std::vector<uint32_t> px;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) px.push_back(x < 5 ? red : blue);
    }
    // Wider and taller than the picture: the rest of the element stays uncovered.
    image("img", box(30, 20, 16, 12), picture(10, 8, px), false);
    QImage img = render();
    EXPECT_EQ(img.pixel(30, 20), red);
    EXPECT_EQ(img.pixel(34, 27), red);
    EXPECT_EQ(img.pixel(35, 20), blue);
    EXPECT_EQ(img.pixel(39, 27), blue);
    EXPECT_EQ(img.pixel(29, 20), backRgb);
    EXPECT_EQ(img.pixel(40, 20), backRgb);
    EXPECT_EQ(img.pixel(30, 28), backRgb);
    EXPECT_EQ(img.pixel(30, 19), backRgb);
}

TEST_F(RenderTest, ImageSmallerThanItsPictureIsClipped) {
    image("img", box(30, 20, 4, 3), host::makeSolidPicture(10, 8, red, "r"), false);
    QImage img = render();
    EXPECT_EQ(inkIn(img, img.rect(), backRgb).bounds, QRect(30, 20, 4, 3));
}

TEST_F(RenderTest, FractionalTwipsRoundToTheNearestPixel) {
    // 967.5 twips is 64.5 pixels: the element starts at pixel 64, halves going to even.
    ElementProps p = box(0, 0, 5, 5);
    p.left = 967.5f;
    p.top = 997.5f;  // 66.5 pixels, so 66
    image("img", p, host::makeSolidPicture(5, 5, red, "r"), false);
    QImage img = render();
    EXPECT_EQ(inkIn(img, img.rect(), backRgb).bounds, QRect(64, 66, 5, 5));
}

TEST_F(RenderTest, StretchedImageCoversItsRectangle) {
    image("img", box(50, 40, 40, 20), picture(2, 2, {red, green, blue, white}), true);
    QImage img = render();
    const QRect r(50, 40, 40, 20);
    // Every pixel of the rectangle is the picture's, fully opaque, and none outside it.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) ASSERT_NE(img.pixel(x, y), backRgb);
    }
    EXPECT_EQ(inkOutside(img, r, backRgb), 0);
    // The corners keep their source colours (smooth scaling blends only in between).
    EXPECT_EQ(img.pixel(50, 40), red);
    EXPECT_EQ(img.pixel(89, 40), green);
    EXPECT_EQ(img.pixel(50, 59), blue);
    EXPECT_EQ(img.pixel(89, 59), white);
}

TEST_F(RenderTest, TransparentPixelsShowWhatIsBeneath) {
    // A 3 x 1 picture: opaque red, fully transparent, half-transparent white.
    image("img", box(20, 20, 3, 1), picture(3, 1, {red, 0x00FF00FF, 0x80FFFFFF}), false);
    ElementProps under = box(10, 10, 30, 30);
    under.backStyle = 1;
    under.backColor = 0x000000;  // Black, so the half-white pixel must come out mid grey.
    surface_.addSingle("under", ElementKind::Label, under);
    QImage img = render();
    EXPECT_EQ(img.pixel(20, 20), red);
    EXPECT_EQ(img.pixel(21, 20), 0xFF000000);
    QColor half = QColor::fromRgba(img.pixel(22, 20));
    EXPECT_NEAR(half.red(), 128, 2);
    EXPECT_EQ(half.red(), half.green());
    EXPECT_EQ(half.alpha(), 255);
}

TEST_F(RenderTest, TransparentPictureOverTheBackgroundPicture) {
    surface_.setBackgroundPicture(host::makeSolidPicture(20, 10, green, "bg"));
    image("img", box(5, 5, 2, 1), picture(2, 1, {0x00000000, red}), false);
    QImage img = render();
    EXPECT_EQ(img.pixel(5, 5), green);
    EXPECT_EQ(img.pixel(6, 5), red);
    EXPECT_EQ(img.pixel(19, 9), green);    // The background picture sits at its own size...
    EXPECT_EQ(img.pixel(20, 9), backRgb);  // ...with the back colour beyond it.
}

TEST_F(RenderTest, HiddenElementsAreNotPainted) {
    host::Element& front =
        image("front", box(10, 10, 20, 20), host::makeSolidPicture(20, 20, red, "r"), false);
    ElementProps p = box(10, 10, 40, 40);
    p.backStyle = 1;
    p.backColor = 0xFF0000;  // Blue.
    host::Element& back = surface_.addSingle("back", ElementKind::Label, p);
    ElementProps fieldProps = box(100, 10, 60, 20);
    host::Element& field = surface_.addSingle("txt", ElementKind::TextBox, fieldProps);

    front.setVisible(false);
    field.setVisible(false);
    QImage img = render();
    EXPECT_EQ(img.pixel(15, 15), blue);  // What lies behind the hidden image shows.
    EXPECT_EQ(inkIn(img, QRect(100, 10, 60, 20), backRgb).count, 0);

    back.setVisible(false);
    EXPECT_EQ(inkIn(render(), img.rect(), backRgb).count, 0);
}

TEST_F(RenderTest, ElementsPaintBackToFront) {
    image("front", box(10, 10, 10, 10), host::makeSolidPicture(10, 10, red, "r"), false);
    host::Element& back =
        image("back", box(15, 15, 10, 10), host::makeSolidPicture(10, 10, blue, "b"), false);
    EXPECT_EQ(render().pixel(17, 17), red);
    back.bringToFront();
    EXPECT_EQ(render().pixel(17, 17), blue);
}

class LabelRenderTest : public RenderTest {
protected:
    LabelRenderTest() { surface_.setBackColor(0xFFFFFF); }
};

TEST_F(LabelRenderTest, TextDarkensPixelsInsideItsBoxAndNoneOutside) {
    label("lbl", box(40, 30, 80, 20), "Wide caption that runs far past the box");
    QImage img = render();
    const QRect r(40, 30, 80, 20);
    Ink ink = inkIn(img, r, white);
    EXPECT_GT(ink.count, 20);
    EXPECT_EQ(inkOutside(img, r, white), 0);
    // The text is dark (the fore colour is black), not just some other shade.
    EXPECT_GT(darkIn(img, r), 10);
}

TEST_F(LabelRenderTest, OpaqueBackFillsTheBoxTransparentDoesNot) {
    host::Element& lbl = label("lbl", box(10, 10, 30, 15), "");
    lbl.setBackColor(0x0000FF);
    lbl.setBackStyle(1);
    EXPECT_EQ(inkIn(render(), QRect(10, 10, 30, 15), white).count, 30 * 15);
    lbl.setBackStyle(0);
    EXPECT_EQ(inkIn(render(), QRect(0, 0, 300, 150), white).count, 0);
}

TEST_F(LabelRenderTest, ForeColourIsUsed) {
    host::Element& lbl = label("lbl", box(10, 10, 100, 30), "MMMM");
    lbl.setForeColor(0x0000FF);  // Red.
    QImage img = render();
    int reddish = 0;
    for (int y = 10; y < 40; ++y) {
        for (int x = 10; x < 110; ++x) {
            QColor c = QColor::fromRgb(img.pixel(x, y));
            if (c.red() > 200 && c.green() < 100 && c.blue() < 100) ++reddish;
        }
    }
    EXPECT_GT(reddish, 10);
}

TEST_F(LabelRenderTest, AlignmentPlacesEachLine) {
    struct Case {
        const char* name;
        Alignment alignment;
        int minLeft, maxLeft;  // Where the ink may start, in pixels from the box.
    };
    const Case cases[] = {
        {"left", Alignment::Left, 0, 3},
        {"centre", Alignment::Center, 80, 95},
        {"right", Alignment::Right, 165, 185},
    };
    for (const Case& c : cases) {
        host::Surface s("S", tw(300), tw(60));
        s.setBackColor(0xFFFFFF);
        ElementProps p = box(50, 10, 200, 30);
        p.caption = "Home";
        p.foreColor = 0;
        p.backStyle = 0;
        p.alignment = c.alignment;
        s.addSingle("lbl", ElementKind::Label, p);
        QImage img = renderSurface(s);
        Ink ink = inkIn(img, img.rect(), white);
        ASSERT_GT(ink.count, 0) << c.name;
        int left = ink.bounds.left() - 50;
        EXPECT_GE(left, c.minLeft) << c.name;
        EXPECT_LE(left, c.maxLeft) << c.name;
    }
}

TEST_F(LabelRenderTest, CrLfBreaksAndLongTextWraps) {
    QtTextMetrics metrics;
    host::FontDesc font;
    const float oneLine = metrics.measure("Xy", font).height / 15;
    struct Case {
        const char* name;
        std::string caption;
        double width;
        int lines;
    };
    const Case cases[] = {
        {"one line", "New File", 200, 1},
        {"CR LF", "New\r\nFile", 200, 2},
        {"empty middle line", "New\r\n\r\nFile", 200, 3},
        {"wraps at the space", "Newfile Newfile", 50, 2},
        {"lone LF is no break", "New\nFile", 200, 1},
    };
    for (const Case& c : cases) {
        host::Surface s("S", tw(300), tw(100));
        s.setBackColor(0xFFFFFF);
        ElementProps p = box(10, 5, c.width, 90);
        p.caption = c.caption;
        p.foreColor = 0;
        p.backStyle = 0;
        s.addSingle("lbl", ElementKind::Label, p);
        QImage img = renderSurface(s);
        Ink ink = inkIn(img, img.rect(), white);
        ASSERT_GT(ink.count, 0) << c.name;
        // The last line's ink ends within its line band.
        int bottomLine = int((ink.bounds.bottom() - 5) / oneLine) + 1;
        EXPECT_EQ(bottomLine, c.lines) << c.name;
    }
}

TEST_F(LabelRenderTest, MeasuredTextFitsWithoutWrapOrClipping) {
    QtTextMetrics metrics;
    for (const char* fontName : {"Tahoma", "Verdana", "MS Sans Serif"}) {
        SCOPED_TRACE(fontName);
        host::Surface s("S", tw(300), tw(60));
        s.setBackColor(0xFFFFFF);
        ElementProps p;
        p.caption = "Quick Access Toolbar";
        p.font.name = fontName;
        p.font.bold = true;
        host::TextSize size = metrics.measure(p.caption, p.font);
        p.left = tw(10);
        p.top = tw(10);
        p.width = size.width;
        p.height = size.height;
        p.foreColor = 0;
        p.backStyle = 0;
        s.addSingle("lbl", ElementKind::Label, p);
        QImage img = renderSurface(s);
        const QRect r = SurfacePainter::pixelRect(p.left, p.top, p.width, p.height);
        Ink ink = inkIn(img, img.rect(), white);
        ASSERT_GT(ink.count, 0);
        EXPECT_TRUE(r.contains(ink.bounds)) << "ink spills out of the measured box";
        // All of it on one line: the ink reaches across the box, not wrapped onto a second line
        // that the box would clip.
        EXPECT_GT(ink.bounds.right(), r.right() - 4);
    }
}

// "&&" shows one "&" and a single "&" underlines the character after it: the label draws the
// same pixels as its shown text laid out straight through the text engine with that character
// underlined, and not those of the caption as stored.
TEST_F(LabelRenderTest, AmpersandsShowByTheAccessKeyRule) {
    const host::FontDesc font;
    const QFont qfont = QtFonts::font(font);
    // One line at (10, 5) with its baseline at the host's ascent, as the painter places it.
    auto drawnDirectly = [&](const QString& text, int underline) {
        QImage image = QtFonts::makeImage(200, 30);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(Qt::black);
        QTextLayout layout(text, qfont, &image);
        if (underline >= 0) {
            QTextLayout::FormatRange range;
            range.start = underline;
            range.length = 1;
            range.format.setFontUnderline(true);
            layout.setFormats({range});
        }
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1000);
        line.setPosition(QPointF(0, QtFonts::lineMetrics(qfont).ascent - line.ascent()));
        layout.endLayout();
        layout.draw(&p, QPointF(10, 5));
        return image;
    };
    struct Case {
        const char* caption;
        const char* shown;
        int underline;  // -1 for none
    };
    const Case cases[] = {
        {"Tools && Options", "Tools & Options", -1},
        {"&File", "File", 0},
        {"Print & Export", "Print  Export", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        host::Surface s("S", tw(200), tw(30));
        s.setBackColor(0xFFFFFF);
        ElementProps p = box(10, 5, 180, 20);
        p.caption = c.caption;
        p.font = font;
        p.foreColor = 0;
        p.backStyle = 0;
        s.addSingle("lbl", ElementKind::Label, p);
        const QImage rendered = renderSurface(s);
        EXPECT_EQ(largestDifference(rendered, drawnDirectly(c.shown, c.underline)), 0);
        EXPECT_GT(largestDifference(rendered, drawnDirectly(c.caption, -1)), 0);
    }
}

TEST(QtFonts, HostNamesMapToInstalledFaces) {
    struct Case {
        std::string name;
        QString family;
    };
    const Case cases[] = {
        {"Tahoma", "Tahoma"},
        {"tahoma", "Tahoma"},
        {"MS Sans Serif", "MS Sans Serif"},
        {"Verdana", "DejaVu Sans"},
        {"No Such Font", "DejaVu Sans"},
    };
    for (const Case& c : cases) EXPECT_EQ(QtFonts::family(c.name), c.family) << c.name;
    // The face really is the one asked for, not a fallback the font database picked.
    host::FontDesc tahoma;
    EXPECT_EQ(QFontInfo(QtFonts::font(tahoma)).family(), "Tahoma");
}

TEST(QtTextMetrics, MeasuresLinesInWholePixels) {
    QtTextMetrics metrics;
    host::FontDesc regular;
    host::FontDesc bold = regular;
    bold.bold = true;
    host::FontDesc large = regular;
    large.size = 14;

    host::TextSize home = metrics.measure("Home", regular);
    EXPECT_GT(home.width, 0);
    EXPECT_EQ(std::fmod(home.width, 15.0f), 0);
    EXPECT_EQ(std::fmod(home.height, 15.0f), 0);
    // Tahoma at 8.25 points has an 11 pixel em and, as the host draws it, 13 pixel lines.
    EXPECT_EQ(home.height, tw(13));

    host::TextSize empty = metrics.measure("", regular);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, home.height);

    host::TextSize twoLines = metrics.measure("Home\r\nInsert Page", regular);
    EXPECT_EQ(twoLines.width, metrics.measure("Insert Page", regular).width);
    EXPECT_EQ(twoLines.height, 2 * home.height);

    EXPECT_GT(metrics.measure("Home", bold).width, home.width);
    EXPECT_GT(metrics.measure("Home", large).height, home.height);
    // Measuring another font in between does not disturb the first one's result.
    EXPECT_EQ(metrics.measure("Home", regular), home);
}

TEST_F(RenderTest, FieldsAreDrawnAsWidgets) {
    ElementProps p = box(10, 10, 120, 21);
    p.text = "Find";
    surface_.addSingle("txt", ElementKind::TextBox, p);
    p = box(10, 40, 120, 21);
    p.text = "100%";
    surface_.addSingle("cbo", ElementKind::ComboBox, p);
    p = box(10, 70, 100, 15);
    p.value = 25;
    surface_.addSingle("prg", ElementKind::ProgressBar, p);
    p = box(10, 100, 120, 21);
    surface_.addSingle("dtp", ElementKind::DatePicker, p);
    QImage img = render();

    // A text box: white inside a border, with dark text near its left.
    EXPECT_EQ(img.pixel(125, 20), white);
    EXPECT_NE(img.pixel(10, 10), backRgb);
    EXPECT_GT(darkIn(img, QRect(12, 12, 40, 17)), 5);
    EXPECT_EQ(darkIn(img, QRect(60, 12, 60, 17)), 0);
    // A combo box: its text and a dark drop-down arrow at the right.
    EXPECT_GT(darkIn(img, QRect(12, 42, 40, 17)), 5);
    EXPECT_EQ(darkIn(img, QRect(60, 42, 50, 17)), 0);
    EXPECT_GT(darkIn(img, QRect(113, 41, 16, 19)), 5);
    // A progress bar a quarter full: filled at the left, empty at the right.
    const QRgb fill = img.pixel(12, 77);
    EXPECT_NE(fill, img.pixel(105, 77));
    EXPECT_EQ(img.pixel(33, 77), fill);
    EXPECT_NE(img.pixel(37, 77), fill);
    // A date picker shows its date text.
    EXPECT_GT(darkIn(img, QRect(12, 102, 80, 17)), 5);
}

TEST_F(RenderTest, FieldsLeftToLiveWidgetsAreNotPainted) {
    surface_.addSingle("txt", ElementKind::TextBox, box(10, 10, 120, 21));
    surface_.addSingle("lbl", ElementKind::Label, [] {
        ElementProps p = box(200, 10, 20, 20);
        p.backColor = 0x0000FF;
        return p;
    }());
    QImage img = QtFonts::makeImage(300, 150);
    QPainter painter(&img);
    SurfacePainter painterOfSurface(surface_);
    painterOfSurface.setDrawFields(false);
    painterOfSurface.paint(painter);
    painter.end();
    EXPECT_EQ(img.pixel(50, 20), backRgb);
    EXPECT_EQ(img.pixel(205, 15), red);  // Labels still paint.
}

TEST_F(RenderTest, SavePngWritesTheRenderedPixels) {
    image("img", box(5, 6, 3, 2), host::makeSolidPicture(3, 2, red, "r"), false);
    const std::string path = ::testing::TempDir() + "render_test.png";
    savePng(surface_, path);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    auto decoded = host::decodePng(bytes, "file:" + path);
    ASSERT_EQ(decoded->width(), 300);
    ASSERT_EQ(decoded->height(), 150);
    EXPECT_EQ(decoded->pixel(5, 6), red);
    EXPECT_EQ(decoded->pixel(4, 6), backRgb);
    std::remove(path.c_str());
}

TEST_F(RenderTest, SavePngToAnUnwritablePathNamesIt) {
    const std::string path = "/nonexistent-folder/out.png";
    try {
        savePng(surface_, path);
        FAIL() << "no error";
    } catch (const host::HostError& e) {
        EXPECT_EQ(e.number(), host::err::FileAccess);
        EXPECT_NE(e.description().find(path), std::string::npos);
    }
}

}  // namespace
}  // namespace corvane::views
