// GDI text metrics in twips.
#include "views/win/GdiTextMetrics.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/win/Utf16.h"
#include "views/win/GdiFonts.h"

namespace corvane::views::win {

// Counts one line more than there are CR LF pairs, so empty text is one line high and a trailing
// pair adds an empty line. With 13-pixel lines, two lines whose widest is 40 pixels measure 600 by
// 390 twips.
host::TextSize GdiTextMetrics::measure(std::string_view text, const host::FontDesc& font) const {
    HFONT f = GdiFonts::font(font);
    HDC dc = GdiFonts::measureDC();
    HGDIOBJ old = ::SelectObject(dc, f);
    long widest = 0;
    int lines = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\r\n", start);
        // At the last line npos serves as the length, and substr then takes the rest.
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty()) {
            const std::wstring wide = host::win::widen(line);
            SIZE size{};
            if (::GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size)) {
                widest = std::max(widest, long(size.cx));
            }
        }
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
    ::SelectObject(dc, old);
    const double px = GdiFonts::TwipsPerPixel;
    return {float(widest * px), float(GdiFonts::lineMetrics(f).height * lines * px)};
}

const host::TextMetrics& viewTextMetrics() {
    static const GdiTextMetrics gdi;
    // Read at each call, so a change applies to later calls; a value other than exactly "fixed"
    // selects GDI.
    const char* mode = std::getenv("CORVANE_METRICS");
    if (mode && std::strcmp(mode, "fixed") == 0) return host::fixedTextMetrics();
    return gdi;
}

}  // namespace corvane::views::win
