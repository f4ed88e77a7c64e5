// The deterministic text metrics: a fixed width per code point and a fixed line height.
#include "host/TextMetrics.h"

#include <algorithm>
#include <cstddef>

namespace corvane::host {
namespace {

// Code points in UTF-8 text: every byte that does not continue a sequence starts one.
size_t codePoints(std::string_view s) {
    return size_t(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

TextSize FixedTextMetrics::measure(std::string_view text, const FontDesc&) const {
    size_t widest = 0, lines = 0;
    for (;;) {
        ++lines;
        size_t end = text.find("\r\n");
        widest = std::max(widest, codePoints(text.substr(0, end)));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 2);
    }
    return {float(widest) * CharWidth, float(lines) * LineHeight};
}

const TextMetrics& fixedTextMetrics() {
    static const FixedTextMetrics metrics;
    return metrics;
}

}  // namespace corvane::host
