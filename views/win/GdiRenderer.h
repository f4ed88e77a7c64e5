// Renders a whole surface into memory with no window: its pixels, or a BMP file of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Surface.h"

namespace corvane::views::win {

// What a render gives: the surface's pixel size and its pixels, 0x00RRGGBB in rows from the top.
struct RenderedSurface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t pixel(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Paints the surface as GdiPainter does, field elements drawn as boxes, into a 32-bit memory
// bitmap. HostError 7 naming the size when the surface is larger than a picture may be.
RenderedSurface renderSurface(const host::Surface& surface);

// Writes pixels as a 24-bit BMP file, replacing what was there; HostError 75 naming the path
// when the file cannot be written.
void writeBmp(const RenderedSurface& image, const std::string& path);

}  // namespace corvane::views::win
