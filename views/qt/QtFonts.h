// The host's font names as installed faces, and the 96 dpi that both painting and measuring use
// so that a text measured for layout takes exactly the room it is painted in.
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

    // An image to paint on at 96 dpi, cleared to transparent.
    static QImage makeImage(int width, int height);
    // A device at 96 dpi for measuring text without painting.
    static const QImage& measureDevice();
};

}  // namespace corvane::views
