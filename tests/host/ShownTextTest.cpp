// Label captions as they show: doubled ampersands, access-key markers and their edges.
#include <gtest/gtest.h>

#include <string>

#include "host/ShownText.h"

namespace corvane::host {
namespace {

TEST(ShownText, AmpersandsFollowTheAccessKeyRule) {
    constexpr size_t none = ShownText::NoKey;
    struct Case {
        const char* caption;
        const char* text;
        size_t key;
    };
    const Case cases[] = {
        {"", "", none},
        {"Home", "Home", none},
        {"Tools && Options", "Tools & Options", none},
        {"&File", "File", 0},
        {"Print & Export", "Print  Export", 6},  // the space after the marker is the key
        {"&&&x", "&x", 1},                       // a literal "&", then the marker
        {"&&x&", "&x&", none},                   // a final "&" shows itself
        {"&", "&", none},
        {"&a&b", "ab", 1},  // the last marker underlines
        {"Save\r\n&As", "Save\r\nAs", 6},
        {"&\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", 0},  // a key of two bytes
        {"x&&", "x&", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const ShownText shown = shownText(c.caption);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.accessKey, c.key);
    }
}

}  // namespace
}  // namespace corvane::host
