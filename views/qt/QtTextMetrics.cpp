// Qt text metrics in twips.
#include "views/qt/QtTextMetrics.h"

#include <QString>

#include <algorithm>
#include <cmath>

#include "views/qt/QtApplication.h"
#include "views/qt/QtFonts.h"

namespace corvane::views {

// Creates the GUI application first, because Qt fonts need one. measure then takes its font from
// fontFor, which builds a new one only when the description differs from the last, and works in
// pixels until the final conversion to twips.
QtTextMetrics::QtTextMetrics() {
    ensureGuiApplication();
}

const QFont& QtTextMetrics::fontFor(const host::FontDesc& font) const {
    if (!lastDesc_ || !(*lastDesc_ == font)) {
        lastFont_ = QtFonts::font(font);
        lastDesc_ = font;
    }
    return lastFont_;
}

host::TextSize QtTextMetrics::measure(std::string_view text, const host::FontDesc& font) const {
    const QFont& f = fontFor(font);
    double widest = 0;
    int lines = 0;
    size_t start = 0;
    // The end is tested after counting, so empty text is one line high and "A" followed by CR LF
    // is two.
    for (;;) {
        size_t end = text.find("\r\n", start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        widest = std::max(
            widest, QtFonts::lineWidth(QString::fromUtf8(line.data(), qsizetype(line.size())), f));
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
    const double px = QtFonts::TwipsPerPixel;
    // Rounding up comes before the conversion: 40.2 pixels become 41, or 615 twips.
    return {float(std::ceil(widest) * px), float(QtFonts::lineMetrics(f).height * lines * px)};
}

}  // namespace corvane::views
