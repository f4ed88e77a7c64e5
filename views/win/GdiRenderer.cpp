// Rendering into a memory bitmap and writing BMP files.
#include "views/win/GdiRenderer.h"

#include <windows.h>

#include <fstream>

#include "host/HostError.h"
#include "host/Picture.h"
#include "host/win/Dib.h"
#include "views/win/GdiPainter.h"
#include "views/win/PictureCache.h"

namespace corvane::views::win {

RenderedSurface renderSurface(const host::Surface& surface) {
    const RECT r = GdiPainter::pixelRect(0, 0, surface.width(), surface.height());
    // The rectangle starts at 0, so right and bottom are the size. A surface that rounds to
    // nothing still gets one pixel, as a bitmap cannot have a zero side.
    const int w = std::max<int>(1, r.right), h = std::max<int>(1, r.bottom);
    if (!host::pictureSizeAllowed(w, h)) {
        throw host::HostError(7,
                              "Out of memory: a render of " + std::to_string(w) + " x " +
                                  std::to_string(h) + " pixels is too large",
                              "");
    }
    // Points into the bitmap's own memory, so the pixels must be copied out before the bitmap is
    // deleted.
    uint32_t* bits = nullptr;
    HBITMAP dib = host::win::createDib(w, h, &bits);
    if (!dib) {
        throw host::HostError(7,
                              "Out of memory: no bitmap of " + std::to_string(w) + " x " +
                                  std::to_string(h) + " pixels",
                              "");
    }
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, dib);
    {
        // The block ends the picture cache's life while the device context and bitmap still exist.
        PictureCache pictures;
        GdiPainter(surface, pictures).paint(dc);
    }
    ::GdiFlush();
    RenderedSurface out;
    out.width = w;
    out.height = h;
    // GDI may batch its drawing, so the memory is read only after the flush above.
    const uint32_t* p = bits;
    out.pixels.assign(p, p + size_t(w) * size_t(h));
    // Clears the unused top byte to keep the 0x00RRGGBB form: 0xFF102030 becomes 0x00102030.
    for (uint32_t& px : out.pixels) px &= 0x00FFFFFF;
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(dib);
    return out;
}

void writeBmp(const RenderedSurface& image, const std::string& path) {
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16, width
    // 4 takes exactly 12. The zeroed buffer below supplies the padding.
    const uint32_t rowBytes = (uint32_t(image.width) * 3 + 3) & ~3u;
    const uint32_t dataBytes = rowBytes * uint32_t(image.height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + dataBytes;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = image.width;
    info.biHeight = image.height;  // bottom-up rows
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = dataBytes;
    std::vector<char> data(dataBytes, 0);
    for (int y = 0; y < image.height; ++y) {
        // The file's first row is the lowest: with height 3, y = 0 goes to row 2.
        char* row = data.data() + size_t(image.height - 1 - y) * rowBytes;
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.pixel(x, y);
            // Bytes go out as blue, green, red: 0x00112233 is written 33 22 11.
            row[x * 3 + 0] = char(p & 0xFF);
            row[x * 3 + 1] = char((p >> 8) & 0xFF);
            row[x * 3 + 2] = char((p >> 16) & 0xFF);
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(data.data(), std::streamsize(data.size()));
    // Closing first flushes the buffer, so the one test below catches a failed open, write or
    // flush.
    out.close();
    if (!out) throw host::HostError(host::err::FileAccess, "Path/File access error: " + path, "");
}

}  // namespace corvane::views::win
