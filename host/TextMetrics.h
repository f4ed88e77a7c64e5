// Text measurement: the width of the widest line and the height of all lines of a text in a
// font, in twips. Lines are split at CR LF. Views supply real metrics; FixedTextMetrics is the
// deterministic one used by tests and the script runner's "--metrics fixed".
#pragma once

#include <string_view>

#include "host/Font.h"

namespace corvane::host {

struct TextSize {
    float width = 0;
    float height = 0;
    bool operator==(const TextSize&) const = default;
};

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual TextSize measure(std::string_view text, const FontDesc& font) const = 0;
};

// 60 twips per character (Unicode code point) of the widest line, 195 twips per line, whatever
// the font; an empty text is 0 wide and one line high.
class FixedTextMetrics : public TextMetrics {
public:
    static constexpr float CharWidth = 60;
    static constexpr float LineHeight = 195;
    TextSize measure(std::string_view text, const FontDesc& font) const override;
};

// The metrics used when a surface is given none.
const TextMetrics& fixedTextMetrics();

}  // namespace corvane::host
