// The BMP decoder every platform uses: our own reader for uncompressed files, which checks every
// header field and length before it reads a pixel. (The system's picture loading on Windows reads
// past the end of damaged BMP data.)
#include <string>
#include <vector>

#include "host/PictureDecoders.h"

namespace corvane::host {
namespace {

// ---- BMP ----------------------------------------------------------------------------------------

uint16_t le16(std::span<const uint8_t> d, size_t at) {
    return uint16_t(d[at] | d[at + 1] << 8);
}
uint32_t le32(std::span<const uint8_t> d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
           uint32_t(d[at + 3]) << 24;
}

// What decodeBmp reads of the headers of an uncompressed file with a BITMAPINFOHEADER (or one
// of its longer successors, whose extra fields are not needed for uncompressed data).
struct BmpHeader {
    uint64_t pixelOffset = 0;
    uint64_t infoSize = 0;
    int64_t width = 0;
    int64_t height = 0;  // always positive; topDown tells the row order
    bool topDown = false;
    int bits = 0;
    uint64_t coloursUsed = 0;
};

constexpr size_t BmpFileHeader = 14;

// The headers, checked: 1, 4 and 8 bits through a palette, 24 and 32 bits direct, no
// compression. A positive height stores the rows bottom-up, a negative one top-down.
BmpHeader readBmpHeader(std::span<const uint8_t> d, const std::string& source) {
    if (d.size() < BmpFileHeader + 4) invalidPicture("BMP", source, "ends inside its file header");
    BmpHeader h;
    h.pixelOffset = le32(d, 10);
    h.infoSize = le32(d, 14);
    if (h.infoSize < 40) {
        invalidPicture(
            "BMP", source,
            "has an unsupported info header of " + std::to_string(h.infoSize) + " bytes");
    }
    if (d.size() < BmpFileHeader + 40) invalidPicture("BMP", source, "ends inside its info header");
    h.width = int32_t(le32(d, 18));
    const int64_t rawHeight = int32_t(le32(d, 22));
    const int planes = le16(d, 26);
    h.bits = le16(d, 28);
    const uint32_t compression = le32(d, 30);
    h.coloursUsed = le32(d, 46);

    if (planes != 1)
        invalidPicture("BMP", source, "has " + std::to_string(planes) + " planes, not 1");
    if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24 && h.bits != 32) {
        invalidPicture("BMP", source,
                       "has an unsupported depth of " + std::to_string(h.bits) + " bits");
    }
    if (compression != 0) {
        invalidPicture("BMP", source,
                       "uses compression " + std::to_string(compression) +
                           "; only uncompressed data "
                           "is supported");
    }
    h.topDown = rawHeight < 0;
    h.height = h.topDown ? -rawHeight : rawHeight;
    checkPictureSize("BMP", source, h.width, h.height);
    return h;
}

// The palette follows the info header: blue, green, red and one unused byte per entry. Direct
// pixels have none.
std::vector<uint32_t> readPalette(std::span<const uint8_t> d, const BmpHeader& h,
                                  const std::string& source) {
    std::vector<uint32_t> palette;
    if (h.bits > 8) return palette;
    const uint64_t maxEntries = uint64_t(1) << h.bits;
    const uint64_t entries = h.coloursUsed == 0 ? maxEntries : h.coloursUsed;
    if (entries > maxEntries) {
        invalidPicture("BMP", source,
                       "declares " + std::to_string(entries) + " palette entries for " +
                           std::to_string(h.bits) + "-bit pixels");
    }
    const uint64_t paletteStart = BmpFileHeader + h.infoSize;
    if (paletteStart + entries * 4 > d.size())
        invalidPicture("BMP", source, "ends inside its palette");
    for (uint64_t i = 0; i < entries; ++i) {
        const size_t at = size_t(paletteStart + i * 4);
        palette.push_back(opaquePixel(d[at + 2], d[at + 1], d[at]));
    }
    return palette;
}

// The distance between the starts of two rows: rows are padded to whole 32-bit words. The data
// must hold every row, the last needing only its own bytes.
uint64_t checkedStride(std::span<const uint8_t> d, const BmpHeader& h, const std::string& source) {
    const uint64_t rowBytes = (uint64_t(h.width) * uint64_t(h.bits) + 7) / 8;
    const uint64_t stride = (uint64_t(h.width) * uint64_t(h.bits) + 31) / 32 * 4;
    const uint64_t needed = h.pixelOffset + uint64_t(h.height - 1) * stride + rowBytes;
    if (needed > d.size()) {
        invalidPicture("BMP", source,
                       "ends before its pixel rows are complete (needs " + std::to_string(needed) +
                           " bytes, has " + std::to_string(d.size()) + ")");
    }
    return stride;
}

// The pixels top row first; a palette index beyond the palette is refused.
std::vector<uint32_t> readBmpPixels(std::span<const uint8_t> d, const BmpHeader& h,
                                    const std::vector<uint32_t>& palette, uint64_t stride,
                                    const std::string& source) {
    const int w = int(h.width);
    const int rows = int(h.height);
    const int bits = h.bits;
    std::vector<uint32_t> pixels(size_t(w) * size_t(rows));
    for (int y = 0; y < rows; ++y) {
        const int fileRow = h.topDown ? y : rows - 1 - y;
        const size_t row = size_t(h.pixelOffset + uint64_t(fileRow) * stride);
        uint32_t* out = &pixels[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x) {
            if (bits == 24 || bits == 32) {
                // The fourth byte of a 32-bit pixel is unused in uncompressed files.
                const size_t at = row + size_t(x) * size_t(bits / 8);
                out[x] = opaquePixel(d[at + 2], d[at + 1], d[at]);
                continue;
            }
            const size_t bit = size_t(x) * size_t(bits);
            const uint8_t byte = d[row + bit / 8];
            const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            if (index >= palette.size()) {
                invalidPicture("BMP", source,
                               "uses colour " + std::to_string(index) + " of a palette of " +
                                   std::to_string(palette.size()));
            }
            out[x] = palette[index];
        }
    }
    return pixels;
}

}  // namespace

std::shared_ptr<Picture> decodeBmp(std::span<const uint8_t> d, std::string source) {
    const BmpHeader h = readBmpHeader(d, source);
    const std::vector<uint32_t> palette = readPalette(d, h, source);
    const uint64_t stride = checkedStride(d, h, source);
    std::vector<uint32_t> pixels = readBmpPixels(d, h, palette, stride, source);
    return std::make_shared<Picture>(int(h.width), int(h.height), std::move(pixels),
                                     std::move(source));
}

}  // namespace corvane::host
