// The fixed text metrics that tests and the script runner measure labels with.
#include <gtest/gtest.h>

#include "host/TextMetrics.h"

namespace corvane::host {
namespace {

struct MeasureCase {
    const char* name;
    const char* text;
    float width;
    float height;
};

TEST(FixedTextMetrics, WidestLineByCodePointsAndLinesAtCrLf) {
    // The table fits 60 units for each code point of the widest line and 195 for each line. In
    // "ab\r\ncdef\r\ng" the longest line, "cdef", gives 4 * 60 = 240, and three lines give 3 * 195
    // = 585.
    const MeasureCase cases[] = {
        {"empty", "", 0, 195},
        {"one line", "New File", 480, 195},
        {"widest line counts", "ab\r\ncdef\r\ng", 240, 585},
        {"trailing break adds an empty line", "abc\r\n", 180, 390},
        {"only breaks", "\r\n\r\n", 0, 585},
        {"lone LF and CR do not split", "a\nb\rc", 300, 195},
        {"code points, not bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 180, 195},
    };
    FixedTextMetrics metrics;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(metrics.measure(c.text, FontDesc{}), (TextSize{c.width, c.height}));
    }
}

TEST(FixedTextMetrics, IgnoresTheFont) {
    FontDesc big;
    big.name = "Verdana";
    big.size = 24;
    big.bold = true;
    // Both calls measure the same text, so the name, size and weight set above must leave the
    // result equal to that of a default font.
    EXPECT_EQ(fixedTextMetrics().measure("Tab", big),
              fixedTextMetrics().measure("Tab", FontDesc{}));
}

}  // namespace
}  // namespace corvane::host
