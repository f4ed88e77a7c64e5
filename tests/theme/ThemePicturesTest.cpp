// The 120 built-in theme pictures as the library carries them: single-image GIF89a files at
// their slot sizes, transparent colours exactly where the themes need them, the shared pictures
// identical, and pieces that join each other and the background without a seam.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

#include "host/PictureLoader.h"
#include "host/Resources.h"
#include "theme/ThemeCatalogue.h"

using namespace corvane;
using theme::ThemeEnum;

namespace {

std::span<const uint8_t> resourceOf(ThemeEnum theme, int slot) {
    return host::findResource(theme::themeInfo(theme).resourceType, std::to_string(slot));
}

std::shared_ptr<host::Picture> pictureOf(ThemeEnum theme, int slot) {
    return host::decodePicture(resourceOf(theme, slot), "test");
}

// What a GIF file holds at the file level, read block by block without decoding a pixel: the
// number of images and the transparent colour index the first image's control block gives.
constexpr int NoTransparentColour = -1;

struct GifFacts {
    int images = 0;
    int transparentIndex = NoTransparentColour;
};

GifFacts factsOf(std::span<const uint8_t> d) {
    GifFacts facts;
    size_t at = 13;  // signature and logical screen descriptor
    if (d.size() < at) return facts;
    if (d[10] & 0x80) at += 3u << ((d[10] & 7) + 1);  // the global colour table
    // Data sub-blocks, each a length byte and that many bytes, up to an empty one.
    auto skipSubBlocks = [&] {
        while (at < d.size() && d[at] != 0) at += size_t(d[at]) + 1;
        ++at;
    };
    int pendingTransparent = NoTransparentColour;
    while (at < d.size()) {
        const uint8_t introducer = d[at++];
        if (introducer == 0x3B) break;  // trailer
        if (introducer == 0x21 && at < d.size()) {
            const uint8_t label = d[at++];
            if (label == 0xF9 && at + 4 < d.size() && d[at] == 4) {
                pendingTransparent = (d[at + 1] & 1) ? d[at + 4] : NoTransparentColour;
            }
            skipSubBlocks();
        } else if (introducer == 0x2C && at + 9 <= d.size()) {
            if (facts.images++ == 0) facts.transparentIndex = pendingTransparent;
            const uint8_t flags = d[at + 8];
            at += 9;
            if (flags & 0x80) at += 3u << ((flags & 7) + 1);  // a local colour table
            ++at;  // the minimum code size of the image data
            skipSubBlocks();
        } else {
            break;
        }
    }
    return facts;
}

const ThemeEnum AllThemes[] = {ThemeEnum::Black, ThemeEnum::Blue, ThemeEnum::Silver};

}  // namespace

TEST(ThemePictures, EverySlotIsASingleImageGif89aAtItsSlotSize) {
    for (ThemeEnum t : AllThemes) {
        for (const theme::ThemeSlot& slot : theme::themeSlots()) {
            SCOPED_TRACE(std::string(theme::themeInfo(t).resourceType) + ":" +
                         std::to_string(slot.slot));
            const auto bytes = resourceOf(t, slot.slot);
            ASSERT_GE(bytes.size(), 6u);
            EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
            EXPECT_EQ(factsOf(bytes).images, 1);
            auto p = host::decodePicture(bytes, "test");
            EXPECT_EQ(p->width(), slot.width);
            EXPECT_EQ(p->height(), slot.height);
        }
    }
}

TEST(ThemePictures, TransparentColourExactlyOnTheNamedSlots) {
    // The drop-down arrows and the rounded item edges in every theme, and the application
    // button's normal and hovered pictures in Black only.
    const std::set<int> everyTheme = {133, 134, 135, 137, 138, 140};
    const std::set<int> blackOnly = {110, 111};
    for (ThemeEnum t : AllThemes) {
        for (const theme::ThemeSlot& slot : theme::themeSlots()) {
            SCOPED_TRACE(std::string(theme::themeInfo(t).resourceType) + ":" +
                         std::to_string(slot.slot));
            const bool named = everyTheme.count(slot.slot) ||
                               (t == ThemeEnum::Black && blackOnly.count(slot.slot));
            EXPECT_EQ(slot.transparentInTheme(t), named);
            EXPECT_EQ(factsOf(resourceOf(t, slot.slot)).transparentIndex != NoTransparentColour,
                      named);
            // The transparent colour is really used, and nothing else is see-through.
            auto p = pictureOf(t, slot.slot);
            EXPECT_EQ(p->hasTransparency(), named);
            for (uint32_t px : p->pixels()) {
                ASSERT_TRUE((px >> 24) == 0 || (px >> 24) == 0xFF);
            }
        }
    }
}

TEST(ThemePictures, SharedPicturesAreIdenticalAndTheRestDiffer) {
    auto same = [](ThemeEnum a, ThemeEnum b, int slot) {
        const auto x = resourceOf(a, slot), y = resourceOf(b, slot);
        return std::equal(x.begin(), x.end(), y.begin(), y.end());
    };
    for (const theme::ThemeSlot& slot : theme::themeSlots()) {
        SCOPED_TRACE(slot.slot);
        const bool allShare = slot.slot >= 135;
        const bool blackSilverShare = allShare || slot.slot == 133 || slot.slot == 134;
        EXPECT_EQ(same(ThemeEnum::Black, ThemeEnum::Silver, slot.slot), blackSilverShare);
        EXPECT_EQ(same(ThemeEnum::Black, ThemeEnum::Blue, slot.slot), allShare);
        EXPECT_EQ(same(ThemeEnum::Blue, ThemeEnum::Silver, slot.slot), allShare);
    }
}

// A stretched piece is drawn at any width, so each of its rows is one colour.
TEST(ThemePictures, StretchedPiecesAreUniformAcross) {
    for (ThemeEnum t : AllThemes) {
        for (const theme::ThemeSlot& slot : theme::themeSlots()) {
            if (!slot.stretched) continue;
            SCOPED_TRACE(slot.slot);
            auto p = pictureOf(t, slot.slot);
            for (int y = 0; y < p->height(); ++y) {
                for (int x = 1; x < p->width(); ++x) ASSERT_EQ(p->pixel(x, y), p->pixel(0, y)) << y;
            }
        }
    }
}

TEST(ThemePictures, PiecesJoinWithoutSeams) {
    auto column = [](const host::Picture& p, int x, int fromRow, int rows) {
        std::vector<uint32_t> c;
        for (int y = fromRow; y < fromRow + rows; ++y) c.push_back(p.pixel(x, y));
        return c;
    };
    for (ThemeEnum t : AllThemes) {
        SCOPED_TRACE(std::string(theme::themeInfo(t).resourceType));
        // Left, centre and right pieces meet with the same column on both sides of each join.
        for (int left : {121, 124, 127, 130, 135, 138}) {
            SCOPED_TRACE(left);
            auto l = pictureOf(t, left), c = pictureOf(t, left + 1), r = pictureOf(t, left + 2);
            const int h = c->height();
            EXPECT_EQ(column(*l, l->width() - 1, 0, h), column(*c, 0, 0, h));
            EXPECT_EQ(column(*r, 0, 0, h), column(*c, 0, 0, h));
        }
        // The launchers stand on the caption band of their frame, 71 rows down and over the
        // frame's inside, so their ground continues the band.
        for (auto [launcher, frameBody] : {std::pair{118, 122}, {119, 125}}) {
            SCOPED_TRACE(launcher);
            auto l = pictureOf(t, launcher);
            EXPECT_EQ(column(*l, 0, 0, l->height()),
                      column(*pictureOf(t, frameBody), 0, 71, l->height()));
        }
    }
}

// Round shapes are matted against the background band at the rows where they stand, so their
// corners show the band (or nothing, where the picture is transparent).
TEST(ThemePictures, CornersShowTheBackgroundBandBeneath) {
    const struct {
        int slot, x, y, backgroundRow;
    } corners[] = {
        {104, 0, 0, 0},   {104, 0, 22, 22},  {110, 0, 0, 0},    {110, 48, 44, 44},
        {112, 0, 44, 44}, {113, 0, 0, 0},    {114, 12, 25, 25}, {115, 0, 12, 12},
        {121, 0, 0, 50},  {123, 4, 88, 138}, {124, 0, 88, 138}, {127, 0, 0, 26},
        {129, 9, 0, 26},  {130, 0, 0, 26},   {132, 9, 0, 26},   {117, 0, 0, 0},
    };
    for (ThemeEnum t : AllThemes) {
        auto background = pictureOf(t, 101);
        for (const auto& c : corners) {
            SCOPED_TRACE(std::string(theme::themeInfo(t).resourceType) + ":" +
                         std::to_string(c.slot));
            const uint32_t px = pictureOf(t, c.slot)->pixel(c.x, c.y);
            if (theme::themeSlot(c.slot).transparentInTheme(t)) {
                EXPECT_EQ(px >> 24, 0u);
            } else {
                EXPECT_EQ(px, background->pixel(0, c.backgroundRow));
            }
        }
    }
}

// The active tab fades into the body colour at its foot and so joins the body below it.
TEST(ThemePictures, ActiveTabJoinsTheBody) {
    for (ThemeEnum t : AllThemes) {
        SCOPED_TRACE(std::string(theme::themeInfo(t).resourceType));
        auto tab = pictureOf(t, 128);
        EXPECT_EQ(tab->pixel(0, tab->height() - 1), pictureOf(t, 101)->pixel(0, 50));
    }
}
