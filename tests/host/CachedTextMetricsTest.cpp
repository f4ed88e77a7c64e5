// The measuring cache: the same answers as the metrics it wraps, one inner measurement per
// distinct text and font, and bounded memory.
#include "host/CachedTextMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace corvane::host {
namespace {

// Fixed metrics whose answer depends on the font too, so a cache that mixes up fonts shows, and
// that count how often they are asked.
class CountingMetrics : public TextMetrics {
public:
    TextSize measure(std::string_view text, const FontDesc& font) const override {
        ++calls;
        TextSize s = fixed_.measure(text, font);
        s.width *= float(font.size) * (font.bold ? 2 : 1) * (font.italic ? 3 : 1);
        s.width += float(font.charset) + float(font.name.size());
        return s;
    }
    mutable int calls = 0;

private:
    FixedTextMetrics fixed_;
};

FontDesc font(std::string name, double size, bool bold = false, bool italic = false,
              int16_t charset = 0) {
    FontDesc f;
    f.name = std::move(name);
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    f.charset = charset;
    return f;
}

TEST(CachedTextMetrics, MeasuresEachTextAndFontOnceAndAnswersAsTheInnerMetrics) {
    CountingMetrics inner;
    CachedTextMetrics cache(inner);
    const FontDesc fonts[] = {
        font("Tahoma", 8.25), font("Tahoma", 8.25, true), font("Tahoma", 8.25, false, true),
        font("Tahoma", 9),    font("Verdana", 8.25),      font("Tahoma", 8.25, false, false, 2),
    };
    const char* texts[] = {"", "Paste 0", "Paste 1", "New\r\nFile", "New File"};
    for (int round = 0; round < 3; ++round) {
        for (const FontDesc& f : fonts) {
            for (const char* t : texts) {
                SCOPED_TRACE(std::string(t) + " in " + f.name);
                CountingMetrics reference;
                EXPECT_EQ(cache.measure(t, f), reference.measure(t, f));
            }
        }
    }
    EXPECT_EQ(inner.calls, 6 * 5);
    EXPECT_EQ(cache.size(), 30u);
}

TEST(CachedTextMetrics, TextsThatShareAPrefixOrDifferOnlyInBytesAreKeptApart) {
    CountingMetrics inner;
    CachedTextMetrics cache(inner);
    const FontDesc f = font("Tahoma", 8.25);
    const std::string withNul("ab\0c", 4);
    EXPECT_EQ(cache.measure("ab", f).width, CountingMetrics().measure("ab", f).width);
    EXPECT_EQ(cache.measure(withNul, f).width, CountingMetrics().measure(withNul, f).width);
    EXPECT_EQ(cache.measure("abc", f).width, CountingMetrics().measure("abc", f).width);
    EXPECT_EQ(inner.calls, 3);
}

TEST(CachedTextMetrics, NegativeAndPositiveZeroSizeAreOneFontAndNaNIsNeverCached) {
    CountingMetrics inner;
    CachedTextMetrics cache(inner);
    cache.measure("x", font("Tahoma", 0.0));
    cache.measure("x", font("Tahoma", -0.0));
    EXPECT_EQ(inner.calls, 1);

    const FontDesc nan = font("Tahoma", std::numeric_limits<double>::quiet_NaN());
    for (int i = 0; i < 3; ++i) cache.measure("x", nan);
    EXPECT_EQ(inner.calls, 4);
    EXPECT_EQ(cache.size(), 1u);
}

TEST(CachedTextMetrics, StaysWithinTwoGenerationsAndKeepsTextsInUse) {
    CountingMetrics inner;
    CachedTextMetrics cache(inner, 4);
    const FontDesc f = font("Tahoma", 8.25);
    // A text asked for again and again while many others pass through is never measured again.
    for (int i = 0; i < 100; ++i) {
        cache.measure("kept", f);
        cache.measure("other " + std::to_string(i), f);
        EXPECT_LE(cache.size(), 8u);
    }
    EXPECT_EQ(inner.calls, 101);
    // The others fell out and are measured afresh.
    cache.measure("other 0", f);
    EXPECT_EQ(inner.calls, 102);

    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    cache.measure("kept", f);
    EXPECT_EQ(inner.calls, 103);
}

// Texts measured over and over, more of them than a generation holds: without room reserved
// each round measures them all again; with it, once.
TEST(CachedTextMetrics, RoomReservedKeepsAWorkingSetOfAnySizeMeasured) {
    const FontDesc f = font("Tahoma", 8.25);
    for (size_t reserved : {size_t(0), size_t(50)}) {
        SCOPED_TRACE(reserved);
        CountingMetrics inner;
        CachedTextMetrics cache(inner, 8);
        cache.reserve(reserved);
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 40; ++i) cache.measure("caption " + std::to_string(i), f);
        }
        EXPECT_EQ(inner.calls, reserved ? 40 : 3 * 40);
        EXPECT_EQ(cache.capacity(), reserved ? 50u : 8u);
    }
}

}  // namespace
}  // namespace corvane::host
