/*
 * Wraps CreateDIBSection so that a caller gets a bitmap together with its pixel pointer, or null
 * and nothing to free; the caller owns the bitmap, and deleting it ends the pixels too.
 */
#include "host/win/Dib.h"

namespace corvane::host::win {

HBITMAP createDib(int width, int height, uint32_t** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* p = nullptr;
    HBITMAP dib = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    if (!dib || !p) {
        if (dib) ::DeleteObject(dib);
        return nullptr;
    }
    *bits = static_cast<uint32_t*>(p);
    return dib;
}

}  // namespace corvane::host::win
