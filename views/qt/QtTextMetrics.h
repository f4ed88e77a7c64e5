// Text metrics from the installed fonts, for labels that size themselves to their caption.
#pragma once

#include <QFont>

#include <optional>
#include <string_view>

#include "host/Font.h"
#include "host/TextMetrics.h"

namespace corvane::views {

// Measures at 96 dpi in the font QtFonts maps the name to, the same font, resolution and line
// metrics SurfacePainter draws labels with. Lines split at CR LF; the width is that of the
// widest line rounded up to whole pixels, the height the line height (QtFonts::lineMetrics)
// times the number of lines, at 15 twips a pixel, so that measured text is never clipped or
// wrapped when painted in a box of that size.
class QtTextMetrics : public host::TextMetrics {
public:
    QtTextMetrics();
    host::TextSize measure(std::string_view text, const host::FontDesc& font) const override;

private:
    const QFont& fontFor(const host::FontDesc& font) const;

    // Layout measures many captions in a row in one font; keep the last one.
    mutable std::optional<host::FontDesc> lastDesc_;
    mutable QFont lastFont_;
};

}  // namespace corvane::views
