// Qt text metrics in twips.
#include "views/qt/QtTextMetrics.h"

#include <QString>

#include <algorithm>
#include <cmath>

#include "views/qt/QtApplication.h"
#include "views/qt/QtFonts.h"

namespace corvane::views {

QtTextMetrics::QtTextMetrics() {
    ensureGuiApplication();
}

const QFontMetricsF& QtTextMetrics::metricsFor(const host::FontDesc& font) const {
    if (!lastFont_ || !(*lastFont_ == font)) {
        lastMetrics_.emplace(QtFonts::font(font), &QtFonts::measureDevice());
        lastFont_ = font;
    }
    return *lastMetrics_;
}

host::TextSize QtTextMetrics::measure(std::string_view text, const host::FontDesc& font) const {
    const QFontMetricsF& fm = metricsFor(font);
    double widest = 0;
    int lines = 0;
    size_t start = 0;
    for (;;) {
        size_t end = text.find("\r\n", start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        widest = std::max(
            widest, fm.horizontalAdvance(QString::fromUtf8(line.data(), qsizetype(line.size()))));
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
    const double px = QtFonts::TwipsPerPixel;
    return {float(std::ceil(widest) * px), float(std::ceil(fm.lineSpacing() * lines) * px)};
}

}  // namespace corvane::views
