// Text metrics from the fonts GDI draws with, for labels that size themselves to their caption,
// and the choice between them and the fixed metrics that tests compare across platforms.
#pragma once

#include <string_view>

#include "host/Font.h"
#include "host/TextMetrics.h"

namespace corvane::views::win {

// Measures in the font GdiFonts makes for the description, the font GdiPainter draws labels
// with: lines split at CR LF; the width is that of the widest line in whole pixels, the height
// the line height (GdiFonts::lineMetrics) times the number of lines, at 15 twips a pixel, so
// that measured text is never clipped or wrapped when painted in a box of that size.
class GdiTextMetrics : public host::TextMetrics {
public:
    host::TextSize measure(std::string_view text, const host::FontDesc& font) const override;
};

// The metrics the view's controls lay out with: the fixed ones (60 twips a character, 195 a
// line, whatever the font) when the environment variable CORVANE_METRICS is "fixed", as the
// script runner's --metrics fixed, else GdiTextMetrics.
const host::TextMetrics& viewTextMetrics();

}  // namespace corvane::views::win
