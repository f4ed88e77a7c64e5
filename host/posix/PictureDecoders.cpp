// The POSIX GIF decoder: giflib, the first image on its logical screen, its transparent colour
// kept.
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

}  // namespace corvane::host
