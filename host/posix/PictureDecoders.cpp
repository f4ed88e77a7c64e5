// The POSIX picture decoders: GIF through giflib (the first image on its logical screen, its
// transparent colour kept) and uncompressed BMP through our own reader.
//
// Sections: GIF; BMP.
#include "host/PictureDecoders.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "host/HostError.h"

namespace corvane::host {
namespace {

// ---- GIF ----------------------------------------------------------------------------------------

struct MemoryReader {
    std::span<const uint8_t> data;
    size_t pos = 0;
};

// giflib's input callback: hands out what is left and signals the end by a short count, which
// giflib turns into a read error.
int readFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const size_t n = std::min(size_t(std::max(length, 0)), reader->data.size() - reader->pos);
    if (n > 0) std::memcpy(out, reader->data.data() + reader->pos, n);
    reader->pos += n;
    return int(n);
}

std::string gifFault(int code) {
    switch (code) {
        case D_GIF_ERR_READ_FAILED:
            return "ends before the image is complete";
        case D_GIF_ERR_NOT_GIF_FILE:
            return "has no GIF signature";
        case D_GIF_ERR_NO_SCRN_DSCR:
            return "has no screen descriptor";
        case D_GIF_ERR_NO_IMAG_DSCR:
            return "has no image descriptor";
        case D_GIF_ERR_WRONG_RECORD:
            return "holds a block of unknown type";
        case D_GIF_ERR_DATA_TOO_BIG:
            return "holds more pixel data than its image";
        case D_GIF_ERR_IMAGE_DEFECT:
            return "holds damaged image data";
        case D_GIF_ERR_EOF_TOO_SOON:
            return "ends inside its image data";
        case D_GIF_ERR_NOT_ENOUGH_MEM:
            return "needs more memory than is available";
        default: {
            const char* text = GifErrorString(code);
            return std::string("cannot be read: ") + (text ? text : "unknown fault");
        }
    }
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// One decode: the file, and what to say when giflib reports a fault.
struct GifDecode {
    GifFile gif;
    const std::string& source;
    [[noreturn]] void fail() const { invalidPicture("GIF", source, gifFault(gif->Error)); }
};

// The extensions before the first image; only the graphics control block matters here, and a
// later one overrides an earlier one as it would for that image. Returns the transparent colour
// index, -1 for none; the file is left at the first image descriptor.
int transparentIndexBeforeImage(const GifDecode& d) {
    GifFileType* gif = d.gif.get();
    int transparentIndex = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) d.fail();
        if (record == IMAGE_DESC_RECORD_TYPE) return transparentIndex;
        if (record == TERMINATE_RECORD_TYPE) invalidPicture("GIF", d.source, "holds no image");
        if (record != EXTENSION_RECORD_TYPE) continue;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) d.fail();
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4) {
            GraphicsControlBlock gcb{};
            if (DGifExtensionToGCB(4, block + 1, &gcb) == GIF_OK) {
                transparentIndex = gcb.TransparentColor;
            }
        }
        while (block) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) d.fail();
        }
    }
}

// The first image's descriptor, with its own colour table or else the screen's; returns the
// table in use.
const ColorMapObject& readImageDescriptor(const GifDecode& d) {
    GifFileType* gif = d.gif.get();
    if (DGifGetImageDesc(gif) == GIF_ERROR) d.fail();
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours || !colours->Colors || colours->ColorCount <= 0) {
        invalidPicture("GIF", d.source, "has no colour table");
    }
    if (frame.Width <= 0 || frame.Height <= 0)
        invalidPicture("GIF", d.source, "has an empty image");
    checkPictureSize("GIF", d.source, frame.Width, frame.Height);
    return *colours;
}

// The image's colour indices, row by row. Rows arrive in the file's order; an interlaced image
// sends every 8th row from row 0, then every 8th from 4, every 4th from 2 and every 2nd from 1.
std::vector<GifPixelType> readIndices(const GifDecode& d) {
    const GifImageDesc& frame = d.gif->Image;
    const int fw = frame.Width;
    const int fh = frame.Height;
    std::vector<GifPixelType> indices(size_t(fw) * size_t(fh));
    auto readRow = [&](int row) {
        if (DGifGetLine(d.gif.get(), &indices[size_t(row) * size_t(fw)], fw) == GIF_ERROR) {
            d.fail();
        }
    };
    if (frame.Interlace) {
        static constexpr int start[] = {0, 4, 2, 1};
        static constexpr int step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int row = start[pass]; row < fh; row += step[pass]) readRow(row);
        }
    } else {
        for (int row = 0; row < fh; ++row) readRow(row);
    }
    return indices;
}

// The image placed on its logical screen; screen pixels it does not cover stay clear. A screen
// of no size is taken to be the image's extent.
struct Screen {
    int64_t width = 0;
    int64_t height = 0;
    std::vector<uint32_t> pixels;
};

Screen placeOnScreen(const GifDecode& d, const ColorMapObject& colours,
                     const std::vector<GifPixelType>& indices, int transparentIndex) {
    const GifImageDesc& frame = d.gif->Image;
    const int fw = frame.Width;
    const int fh = frame.Height;
    int64_t sw = d.gif->SWidth;
    int64_t sh = d.gif->SHeight;
    if (sw <= 0 || sh <= 0) {
        sw = int64_t(frame.Left) + fw;
        sh = int64_t(frame.Top) + fh;
    }
    checkPictureSize("GIF", d.source, sw, sh);
    std::vector<uint32_t> pixels(size_t(sw) * size_t(sh), 0);
    for (int y = 0; y < fh; ++y) {
        const int64_t sy = int64_t(frame.Top) + y;
        if (sy < 0 || sy >= sh) continue;
        for (int x = 0; x < fw; ++x) {
            const int64_t sx = int64_t(frame.Left) + x;
            if (sx < 0 || sx >= sw) continue;
            const int index = indices[size_t(y) * size_t(fw) + size_t(x)];
            uint32_t argb = 0;
            if (index != transparentIndex) {
                // An index beyond the colour table shows black, as viewers do.
                argb = index < colours.ColorCount
                           ? opaquePixel(colours.Colors[index].Red, colours.Colors[index].Green,
                                         colours.Colors[index].Blue)
                           : opaquePixel(0, 0, 0);
            }
            pixels[size_t(sy) * size_t(sw) + size_t(sx)] = argb;
        }
    }
    return {sw, sh, std::move(pixels)};
}

}  // namespace

// The first image of the file on its logical screen, its transparent colour kept.
std::shared_ptr<Picture> decodeGif(std::span<const uint8_t> data, std::string source) {
    MemoryReader reader{data};
    int error = 0;
    GifDecode d{GifFile(DGifOpen(&reader, readFromMemory, &error)), source};
    if (!d.gif) invalidPicture("GIF", source, gifFault(error));
    const int transparentIndex = transparentIndexBeforeImage(d);
    const ColorMapObject& colours = readImageDescriptor(d);
    const std::vector<GifPixelType> indices = readIndices(d);
    Screen screen = placeOnScreen(d, colours, indices, transparentIndex);
    return std::make_shared<Picture>(int(screen.width), int(screen.height),
                                     std::move(screen.pixels), std::move(source));
}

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
