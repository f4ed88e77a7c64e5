// Text metrics from the installed fonts, for labels that size themselves to their caption.
#pragma once

#include <QFontMetricsF>

#include <optional>
#include <string_view>

#include "host/Font.h"
#include "host/TextMetrics.h"

namespace corvane::views {

// Measures with QFontMetricsF at 96 dpi in the font QtFonts maps the name to, the same font and
// resolution SurfacePainter draws labels with. Lines split at CR LF; the width is that of the
// widest line and the height is the line spacing times the number of lines, each rounded up to
// whole pixels (15 twips a pixel) so that measured text is never clipped when painted.
class QtTextMetrics : public host::TextMetrics {
public:
    QtTextMetrics();
    host::TextSize measure(std::string_view text, const host::FontDesc& font) const override;

private:
    const QFontMetricsF& metricsFor(const host::FontDesc& font) const;

    // Layout measures many captions in a row in one font; keep the last font's metrics.
    mutable std::optional<host::FontDesc> lastFont_;
    mutable std::optional<QFontMetricsF> lastMetrics_;
};

}  // namespace corvane::views
