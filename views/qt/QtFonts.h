// The host's font names as installed faces, their line metrics, and the 96 dpi that both painting
// and measuring use so that a text measured for layout takes exactly the room it is painted in.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <string>

#include "host/Font.h"

namespace corvane::views {

class QtFonts {
public:
    static constexpr int Dpi = 96;
    static constexpr double TwipsPerPixel = 15;

    // The Qt font for a host font: the mapped family, the size in points (at 96 dpi on the
    // devices made below), bold and italic. The character set is not used.
    static QFont font(const host::FontDesc& desc);

    // The installed family that stands in for a font name, ignoring case: the name itself when
    // installed, else its usual substitute (Verdana by DejaVu Sans, MS Sans Serif by Tahoma),
    // else DejaVu Sans. Tahoma and MS Sans Serif are loaded from the fonts-wine folder when the
    // system's font configuration does not list them.
    static QString family(const std::string& name);

    // The vertical metrics of a line in pixels at 96 dpi, as the host's own text drawing has
    // them: ascent and descent each rounded to whole pixels from the face's Windows metrics
    // (usWinAscent, usWinDescent), and no extra leading; these differ from the typographic
    // metrics Qt uses (Tahoma at 8.25 points is 13 pixels a line here, 11 in Qt). Faces without
    // those metrics use Qt's ascent and height.
    struct LineMetrics {
        double ascent = 0;
        double height = 0;
    };
    static LineMetrics lineMetrics(const QFont& font);

    // The width in pixels of one line of text laid out unwrapped, ink overhanging the last
    // glyph's advance included, as the painter lays it out.
    static double lineWidth(const QString& line, const QFont& font);

    // Makes the fonts-wine faces known to fontconfig. Runs before the application reads its
    // font database (ensureGuiApplication calls it); when an application made elsewhere has
    // read it already, family() adds the faces to Qt's database instead.
    static void addHostFontFiles();

    // An image to paint on at 96 dpi, cleared to transparent.
    static QImage makeImage(int width, int height);
    // A device at 96 dpi for measuring text without painting.
    static const QImage& measureDevice();
};

}  // namespace corvane::views
