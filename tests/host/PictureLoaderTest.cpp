// The picture loader: GIF, PNG and BMP recognised by content, GIF transparency and placement,
// and clear errors (never a crash) for damaged data.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "ScratchFolder.h"
#include "host/HostError.h"
#include "host/PictureLoader.h"
#include "host/PngCodec.h"

using corvane::host::decodePicture;
using corvane::host::HostError;
using corvane::host::loadPictureFile;
using corvane::host::Picture;

namespace {

// Builds GIF and BMP files byte by byte in memory, takes PNG data from encodePng, and checks the
// pixels or the error that decodePicture gives for them. Pixels are compared as 0xAARRGGBB values,
// with 0 for a clear one. The writers are kept simple and take their sizes on trust, so a fixture
// must supply as many indices as its width and height need. The failure tests start from valid
// files and cut or change bytes at fixed offsets, which ties them to the layouts that makeGif and
// makeBmp write. The last test reads through a scratch folder instead.
constexpr uint32_t Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, White = 0xFFFFFFFF;

std::vector<uint32_t> pixelsOf(const Picture& p) {
    return p.pixels();
}

// ---- A small GIF writer for the fixtures -------------------------------------------------------

struct Rgb {
    uint8_t red, green, blue;
};

// The tests fill this by position, so moving a field or putting a new one in the middle changes
// what their initialisers mean.
struct GifFixture {
    int screenWidth, screenHeight;
    std::vector<Rgb> globalColours;  // empty: no global table; else 2, 4, 8 ... entries
    // Where the frame lies on the logical screen; the decoded picture takes its size from the
    // screen.
    int left, top, width, height;
    std::vector<Rgb> localColours;  // empty: no local table
    bool interlace = false;
    // A negative value leaves out the graphic control block, so no colour is transparent.
    int transparentIndex = -1;
    std::vector<uint8_t> indices;  // width x height, rows top to bottom
    bool secondImage = false;      // a second frame after the first, which must be ignored
};

// GIF and BMP both store the low byte first: 0x0102 becomes 02 01.
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// The bits a colour table's size field holds: a table of 2^(n+1) entries has n.
uint8_t tableBits(const std::vector<Rgb>& colours) {
    // Four colours: 2 < 4 makes n 1, then 4 < 4 ends the loop, giving 1. An empty table gives 0,
    // the same as two entries, so callers test for emptiness themselves.
    uint8_t n = 0;
    while ((size_t(2) << n) < colours.size()) ++n;
    return n;
}

// Nothing is padded here. The size field can state powers of two alone, so with three colours a
// decoder would expect four and take the next three bytes as the last one.
void putTable(std::vector<uint8_t>& b, const std::vector<Rgb>& colours) {
    for (const Rgb& c : colours) b.insert(b.end(), {c.red, c.green, c.blue});
}

// Image data as LZW codes without any compression: every index is sent as its own code, and a
// clear code comes early enough each time that the code width never grows.
void putImageData(std::vector<uint8_t>& b, const std::vector<uint8_t>& indices, int minCodeSize) {
    // The clear code is the first after the indices, and codes are one bit wider than the indices.
    // A minimum size of 2 gives clear 4, end 5 and codes of 3 bits.
    const unsigned clear = 1u << minCodeSize, width = unsigned(minCodeSize) + 1;
    std::vector<uint8_t> packed;
    uint32_t bits = 0;
    unsigned count = 0;
    auto code = [&](unsigned c) {
        // LZW codes in a GIF fill bytes from the low bit up, so a new code goes above the bits
        // still waiting. Fewer than 8 are waiting at this point, so nothing overflows the 32 bits.
        bits |= c << count;
        count += width;
        while (count >= 8) {
            packed.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
    };
    for (size_t i = 0; i < indices.size(); ++i) {
        // A decoder adds a table entry for each index after the first that follows a clear. With
        // clear 4, two indices add just entry 6, so the next free code, 7, still fits in 3 bits. A
        // minimum size of 1 would make this a division by zero.
        if (i % (clear - 2) == 0) code(clear);
        code(indices[i]);
    }
    code(clear + 1);  // end of information
    // The bits left over go out as a last byte, padded with zeros at the top.
    if (count > 0) packed.push_back(uint8_t(bits));
    b.push_back(uint8_t(minCodeSize));
    // The data is cut into blocks whose length is a single byte, hence 255 at the most.
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - at);
        b.push_back(uint8_t(n));
        b.insert(b.end(), packed.begin() + long(at), packed.begin() + long(at + n));
    }
    // A block of length 0 ends the image data.
    b.push_back(0);
}

std::vector<uint8_t> makeGif(const GifFixture& s) {
    std::vector<uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    put16(out, uint16_t(s.screenWidth));
    put16(out, uint16_t(s.screenHeight));
    // Eight bits of colour resolution; the global table, if any, follows.
    const bool global = !s.globalColours.empty();
    // The top bit announces the global table and the low three bits hold its size: four colours
    // give 0x70 | 0x80 | 1 = 0xF1. Without a table those bits stay 0.
    out.push_back(uint8_t(0x70 | (global ? 0x80 | tableBits(s.globalColours) : 0)));
    out.push_back(0);  // background colour
    out.push_back(0);  // aspect ratio
    if (global) putTable(out, s.globalColours);
    if (s.transparentIndex >= 0) {
        // The graphic control block applies to the image after it, so it has to be written before
        // the first frame. The 0x01 flag says that the index is in use; the two zeros after it are
        // the delay.
        out.insert(out.end(), {0x21, 0xF9, 4, 0x01, 0, 0, uint8_t(s.transparentIndex), 0});
    }
    const bool local = !s.localColours.empty();
    // A local table replaces the global one for this frame, so the code size must come from the
    // same choice.
    const std::vector<Rgb>& inUse = local ? s.localColours : s.globalColours;
    auto putImage = [&](const std::vector<uint8_t>& indices) {
        out.push_back(0x2C);
        put16(out, uint16_t(s.left));
        put16(out, uint16_t(s.top));
        put16(out, uint16_t(s.width));
        put16(out, uint16_t(s.height));
        out.push_back(
            uint8_t((local ? 0x80 | tableBits(s.localColours) : 0) | (s.interlace ? 0x40 : 0)));
        if (local) putTable(out, s.localColours);
        // An interlaced image is sent in its four passes.
        std::vector<uint8_t> sent;
        std::vector<int> order;
        if (s.interlace) {
            // Ten rows are sent as 0 8, then 4, then 2 6, then 1 3 5 7 9.
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass) {
                for (int y = start[pass]; y < s.height; y += step[pass]) order.push_back(y);
            }
        } else {
            for (int y = 0; y < s.height; ++y) order.push_back(y);
        }
        for (int y : order) {
            sent.insert(sent.end(), indices.begin() + y * s.width,
                        indices.begin() + (y + 1) * s.width);
        }
        // Four colours need 2 bits. A table of two would need 1, but GIF sets 2 as the lowest code
        // size, and putImageData divides by a number that would be 0 below that.
        putImageData(out, sent, std::max(2, tableBits(inUse) + 1));
    };
    putImage(s.indices);
    // The second frame is index 0 throughout, so drawing it would paint over the first one and the
    // pixel checks would show it.
    if (s.secondImage) putImage(std::vector<uint8_t>(s.indices.size(), 0));
    out.push_back(0x3B);
    return out;
}

const std::vector<Rgb> FourColours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// An interlaced 3 x 10 image whose row y shows colour y % 4, with colour 3 transparent.
GifFixture interlacedGif() {
    // The empty braces near the end are the indices, which the loop below fills in: three equal
    // ones for each row.
    GifFixture s{3, 10, FourColours, 0, 0, 3, 10, {}, true, 3, {}, true};
    for (int y = 0; y < 10; ++y) s.indices.insert(s.indices.end(), 3, uint8_t(y % 4));
    return s;
}

// ---- A BMP writer for the fixtures
// ---------------------------------------------------------------

void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, uint16_t(v));
    put16(b, uint16_t(v >> 16));
}

// A w x h picture of the given colours, written at the given depth; 1 to 8 bits store indices
// into palette, 24 and 32 bits the colours themselves.
std::vector<uint8_t> makeBmp(int w, int h, int bits, bool topDown,
                             const std::vector<uint32_t>& palette,
                             const std::vector<int>& indices) {
    // Rows are padded to a multiple of 4 bytes. Five pixels of 24 bits are 120 bits, and (120 +
    // 31) / 32 * 4 = 16 bytes, one of them padding.
    const size_t stride = (size_t(w) * size_t(bits) + 31) / 32 * 4;
    const size_t paletteBytes = bits <= 8 ? palette.size() * 4 : 0;
    // Pixels start after the file header, the info header and the palette: five entries put them
    // at 14 + 40 + 20 = 74.
    const uint32_t offset = uint32_t(14 + 40 + paletteBytes);
    std::vector<uint8_t> b{'B', 'M'};
    put32(b, uint32_t(offset + stride * size_t(h)));
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, uint32_t(w));
    // A negative height marks rows stored top to bottom. The cast keeps its two's complement bits.
    put32(b, uint32_t(topDown ? -h : h));
    put16(b, 1);
    put16(b, uint16_t(bits));
    put32(b, 0);  // uncompressed
    put32(b, uint32_t(stride * size_t(h)));
    put32(b, 2835);
    put32(b, 2835);
    put32(b, bits <= 8 ? uint32_t(palette.size()) : 0);
    put32(b, 0);
    if (bits <= 8) {
        for (uint32_t c : palette) put32(b, c & 0xFFFFFF);  // blue, green, red, unused
    }
    for (int row = 0; row < h; ++row) {
        // The file row is turned into the picture row it holds: bottom-up files begin with row h -
        // 1.
        const int y = topDown ? row : h - 1 - row;
        std::vector<uint8_t> line(stride, 0);
        for (int x = 0; x < w; ++x) {
            const int index = indices[size_t(y * w + x)];
            // The colour goes through the palette at 24 and 32 bits as well, although no palette
            // is written to the file then.
            const uint32_t c = palette[size_t(index)];
            if (bits >= 24) {
                const size_t at = size_t(x) * size_t(bits / 8);
                line[at] = uint8_t(c);
                line[at + 1] = uint8_t(c >> 8);
                line[at + 2] = uint8_t(c >> 16);
                if (bits == 32) line[at + 3] = 0x5A;  // unused byte, not alpha
            } else {
                const size_t bit = size_t(x) * size_t(bits);
                // The leftmost pixel takes the high bits of its byte: at 4 bits, pixel 0 is
                // shifted by 4 and pixel 1 by 0. The OR needs the line to start out as zeros.
                line[bit / 8] |= uint8_t(index << (8 - bits - bit % 8));
            }
        }
        b.insert(b.end(), line.begin(), line.end());
    }
    return b;
}

// The first colour has three different channel bytes, so a mix-up of red and blue shows. The 1-bit
// cases use the first two entries.
const std::vector<uint32_t> BmpPalette = {0xFF102030, Red, Green, Blue, White};

struct BmpCase {
    const char* name;
    int bits;
    bool topDown;
    int width;  // odd widths exercise the row padding
};

// An exception of another type is not caught here, so it fails the test that called.
void expectThrows481(std::span<const uint8_t> data, const std::string& needle) {
    try {
        decodePicture(data, "fixture");
        ADD_FAILURE() << "no error; expected one mentioning '" << needle << "'";
    } catch (const HostError& e) {
        EXPECT_EQ(e.number(), 481);
        EXPECT_NE(e.description().find("Invalid picture"), std::string::npos) << e.description();
        EXPECT_NE(e.description().find(needle), std::string::npos) << e.description();
    }
}

std::vector<uint8_t> bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

}  // namespace

TEST(PictureLoader, GifKeepsTransparencyAndDeinterlacesTheFirstImage) {
    auto p = decodePicture(makeGif(interlacedGif()), "BLUE:133");
    ASSERT_EQ(p->width(), 3);
    ASSERT_EQ(p->height(), 10);
    EXPECT_EQ(p->source(), "BLUE:133");
    EXPECT_TRUE(p->hasTransparency());
    // Index 3 is white in the table, but a transparent pixel must come out as 0, without its
    // colour.
    const uint32_t byIndex[] = {Red, Green, Blue, 0};
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(p->pixel(x, y), byIndex[y % 4]) << x << "," << y;
    }
}

TEST(PictureLoader, GifFrameIsPlacedOnItsLogicalScreenWithItsLocalColours) {
    // A 2 x 2 frame at (3, 1) on a 6 x 4 screen; the local table overrides the global one.
    GifFixture s{6, 4, FourColours, 3, 1, 2, 2, {{9, 9, 9}, {0, 0, 0x77}}, false, -1, {0, 1, 1, 0}};
    auto p = decodePicture(makeGif(s), "fixture");
    ASSERT_EQ(p->width(), 6);
    ASSERT_EQ(p->height(), 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            uint32_t want = 0;  // the screen outside the frame stays clear
            if (x >= 3 && x < 5 && y >= 1 && y < 3) {
                // The indices 0 1 1 0 form a diagonal, so swapped rows or columns show. With the
                // global table they would give red and green instead.
                want = s.indices[size_t((y - 1) * 2 + (x - 3))] ? 0xFF000077u : 0xFF090909u;
            }
            EXPECT_EQ(p->pixel(x, y), want) << x << "," << y;
        }
    }
}

TEST(PictureLoader, GifWithoutTransparentColourIsOpaque) {
    GifFixture s{2, 1, FourColours, 0, 0, 2, 1, {}, false, -1, {0, 3}};
    auto p = decodePicture(makeGif(s), "fixture");
    EXPECT_FALSE(p->hasTransparency());
    EXPECT_EQ(pixelsOf(*p), (std::vector<uint32_t>{Red, White}));
}

TEST(PictureLoader, PngRoundTripKeepsEveryChannel) {
    // Alpha values of 0x01 and 0x7F reveal a codec that multiplies colours by alpha, as the
    // rounding would lose channel bits.
    const std::vector<uint32_t> translucent = {0x80FF0000, 0x00000000, 0xFF123456,
                                               0x01ABCDEF, 0xFFFFFFFF, 0x7F00FF00};
    const std::vector<uint32_t> opaque = {Red, Green, Blue, White, 0xFF010203, 0xFFFEFDFC};
    for (const auto& pixels : {translucent, opaque}) {
        Picture original(3, 2, pixels, "original");
        auto p = decodePicture(corvane::host::encodePng(original), "again");
        ASSERT_EQ(p->width(), 3);
        ASSERT_EQ(p->height(), 2);
        EXPECT_EQ(pixelsOf(*p), pixels);
        EXPECT_EQ(p->hasTransparency(), original.hasTransparency());
        EXPECT_EQ(p->source(), "again");
    }
}

TEST(PictureLoader, BmpDepthsAndRowOrders) {
    const BmpCase cases[] = {
        {"1-bit bottom-up", 1, false, 11},  {"1-bit top-down", 1, true, 3},
        {"4-bit bottom-up", 4, false, 5},   {"4-bit top-down", 4, true, 4},
        {"8-bit bottom-up", 8, false, 3},   {"8-bit top-down", 8, true, 6},
        {"24-bit bottom-up", 24, false, 5}, {"24-bit top-down", 24, true, 2},
        {"32-bit bottom-up", 32, false, 3}, {"32-bit top-down", 32, true, 1},
    };
    for (const BmpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = c.width, h = 3;
        // One bit can hold no index above 1, so those cases are limited to two colours.
        const size_t colours = c.bits == 1 ? 2 : BmpPalette.size();
        std::vector<int> indices;
        std::vector<uint32_t> want;
        for (int i = 0; i < w * h; ++i) {
            // Rows differ from each other, so a flipped row order shows.
            indices.push_back(int((size_t(i) * 7 + size_t(i / w)) % colours));
            want.push_back(BmpPalette[size_t(indices.back())]);
        }
        // The palette is cut to the colours in use because makeBmp writes its length into the
        // header.
        std::vector<uint32_t> palette(BmpPalette.begin(), BmpPalette.begin() + long(colours));
        auto p = decodePicture(makeBmp(w, h, c.bits, c.topDown, palette, indices), "fixture");
        ASSERT_EQ(p->width(), w);
        ASSERT_EQ(p->height(), h);
        // The filler byte 0x5A in the 32-bit files would make the picture translucent if it were
        // read as alpha.
        EXPECT_FALSE(p->hasTransparency());
        EXPECT_EQ(pixelsOf(*p), want);
    }
}

TEST(PictureLoader, MalformedDataGivesInvalidPictureSayingWhatIsWrong) {
    const std::vector<uint32_t> pal = {Red, Green};
    // The edits count on this exact file: the info header starts at byte 14, the width at 18, the
    // height at 22, the palette at 54 and the pixels at 62, with 4 bytes to a row and 70 bytes in
    // all.
    auto bmp = [&](auto&& edit) {
        auto b = makeBmp(2, 2, 8, false, pal, {0, 1, 1, 0});
        edit(b);
        return b;
    };
    // A GIF whose only colour table is taken out again.
    auto noTable = [] {
        auto g = makeGif(GifFixture{2, 1, FourColours, 0, 0, 2, 1, {}, false, -1, {0, 1}});
        // Clears the flag for the global table, then removes its 12 bytes, which follow the 13 of
        // signature and screen, so that the image still comes where a decoder looks for it.
        g[10] &= 0x7F;
        g.erase(g.begin() + 13, g.begin() + 13 + 12);
        return g;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        const char* needle;
    };
    const Case cases[] = {
        {"empty", {}, "holds no data"},
        {"unknown format", bytesOf("not a picture at all"), "not GIF, PNG or BMP"},
        {"GIF signature only", bytesOf("GIF89a"), "GIF data"},
        {"GIF without an image",
         [] {
             auto g = makeGif(interlacedGif());
             g.resize(13 + 12);  // header, screen and global table
             g.push_back(0x3B);  // trailer
             return g;
         }(),
         "holds no image"},
        {"GIF without colour table", noTable(), "no colour table"},
        {"PNG signature only", bytesOf("\x89PNG\r\n\x1a\n"), "PNG data"},
        {"BMP header only", bytesOf("BM"), "ends inside its file header"},
        {"BMP compressed", bmp([](auto& b) { b[30] = 1; }), "compression 1"},
        {"BMP 16-bit", bmp([](auto& b) { b[28] = 16; }), "depth of 16 bits"},
        {"BMP two planes", bmp([](auto& b) { b[26] = 2; }), "2 planes"},
        {"BMP core header", bmp([](auto& b) { b[14] = 12; }), "info header of 12 bytes"},
        {"BMP zero width", bmp([](auto& b) { b[18] = 0; }), "unsupported size"},
        {"BMP huge", bmp([](auto& b) {
             // These are the high bytes of width and height, so both sides become 0x7F000002. The
             // loader has to refuse the size itself, and not run out of memory or overflow a
             // product.
             b[21] = 0x7F;
             b[25] = 0x7F;
         }),
         "unsupported size"},
        {"BMP pixels cut short", bmp([](auto& b) { b.resize(b.size() - 5); }), "pixel rows"},
        {"BMP colour beyond palette", bmp([](auto& b) { b[62] = 7; }), "palette of 2"},
        {"BMP palette too long", bmp([](auto& b) { b[47] = 2; }), "palette entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectThrows481(c.data, c.needle);
    }
}

// Every truncation and every single damaged byte of a valid file of each format either still
// decodes or fails with error 481; the sanitizers catch any read out of bounds on the way.
TEST(PictureLoader, TruncatedOrDamagedDataNeverCrashes) {
    std::vector<int> indices;
    for (int i = 0; i < 15; ++i) indices.push_back(i % 5);
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"GIF", makeGif(interlacedGif())},
        {"PNG", corvane::host::encodePng(
                    Picture(3, 2, {0x80FF0000, 0, Red, Green, Blue, White}, "fixture"))},
        {"BMP 4-bit", makeBmp(5, 3, 4, false, BmpPalette, indices)},
        {"BMP 24-bit", makeBmp(5, 3, 24, true, BmpPalette, indices)},
    };
    for (const auto& [name, whole] : files) {
        SCOPED_TRACE(name);
        // The undamaged file has to decode first; otherwise the damaged ones could fail for a
        // reason of their own and prove nothing.
        ASSERT_NO_THROW(decodePicture(whole, "whole"));
        // Either outcome passes, as some damage merely changes a colour. An exception other than
        // HostError escapes and fails the test.
        auto attempt = [](const std::vector<uint8_t>& data, const std::string& what) {
            try {
                auto p = decodePicture(data, "fixture");
                EXPECT_GT(p->width(), 0) << what;
                EXPECT_GT(p->height(), 0) << what;
            } catch (const HostError& e) {
                EXPECT_EQ(e.number(), 481) << what << ": " << e.description();
            }
        };
        // Runs from no bytes at all up to one byte short of the whole file.
        for (size_t n = 0; n < whole.size(); ++n) {
            attempt(std::vector<uint8_t>(whole.begin(), whole.begin() + long(n)),
                    "first " + std::to_string(n) + " bytes");
        }
        for (size_t i = 0; i < whole.size(); ++i) {
            // Inverts the whole byte, its top bit or its lowest bit. XOR with a value other than 0
            // guarantees a change, and a fresh copy keeps the damage to one byte.
            for (uint8_t flip : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x01)}) {
                auto damaged = whole;
                damaged[i] ^= flip;
                attempt(damaged, "byte " + std::to_string(i) + " xor " + std::to_string(flip));
            }
        }
    }
}

TEST(PictureLoader, FilesAreLabelledAndMissingOnesReported) {
    corvane::test::ScratchFolder scratch;
    const std::string folder = scratch.path();
    const std::string path = scratch.file("named.png");  // the name does not decide the format
    {
        const auto bytes = makeGif(interlacedGif());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is loaded.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    auto p = loadPictureFile(path);
    EXPECT_EQ(p->source(), "file:" + path);
    EXPECT_EQ(p->height(), 10);

    // Gives 0 when loading succeeds, which matches neither of the numbers expected below.
    auto numberOf = [](const std::string& file) {
        try {
            loadPictureFile(file);
        } catch (const HostError& e) {
            return e.number();
        }
        return 0;
    };
    // A missing file and a folder given in place of a file must be told apart by their numbers.
    EXPECT_EQ(numberOf(scratch.file("missing.gif")), 53);
    EXPECT_EQ(numberOf(folder), 75);
}
