// Picture bitmaps: conversion to premultiplied pixels, smooth scaling, drawing, the budget.
#include "views/win/PictureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/win/Dib.h"

namespace corvane::views::win {

namespace {

// AlphaBlend with AC_SRC_ALPHA expects each colour already multiplied by its alpha. Adding 127
// before dividing by 255 rounds to nearest: 0x80FF0000 has alpha 128, red gives (255 * 128 + 127)
// / 255 = 128, and the result is 0x80800000.
uint32_t premultiplied(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | scale((argb >> 16) & 0xFF) << 16 | scale((argb >> 8) & 0xFF) << 8 |
           scale(argb & 0xFF);
}

// Bilinear scaling of premultiplied pixels, sampling at pixel centres, edges clamped.
void scale(const std::vector<uint32_t>& src, int sw, int sh, uint32_t* dst, int dw, int dh) {
    const size_t columns = static_cast<size_t>(dw);
    std::vector<int> x0(columns), x1(columns);
    std::vector<uint32_t> fx(columns);
    for (int x = 0; x < dw; ++x) {
        // Scaling 2 columns to 4 gives source positions -0.25, 0.25, 0.75 and 1.25. The clamp
        // turns the outer two into 0 and 1, so the edge columns repeat the edge pixels and no
        // index leaves the row.
        const double sx = std::clamp((x + 0.5) * sw / dw - 0.5, 0.0, double(sw - 1));
        x0[size_t(x)] = int(sx);
        x1[size_t(x)] = std::min(x0[size_t(x)] + 1, sw - 1);
        // The weight of the right-hand pixel runs from 0 to 256 inclusive, since rounding can
        // reach 256; 256 - wx therefore never wraps below zero.
        fx[size_t(x)] = uint32_t(std::lround((sx - x0[size_t(x)]) * 256));
    }
    for (int y = 0; y < dh; ++y) {
        const double sy = std::clamp((y + 0.5) * sh / dh - 0.5, 0.0, double(sh - 1));
        const int y0 = int(sy), y1 = std::min(y0 + 1, sh - 1);
        const uint32_t fy = uint32_t(std::lround((sy - y0) * 256));
        const uint32_t* r0 = src.data() + size_t(y0) * size_t(sw);
        const uint32_t* r1 = src.data() + size_t(y1) * size_t(sw);
        uint32_t* out = dst + size_t(y) * size_t(dw);
        for (int x = 0; x < dw; ++x) {
            const uint32_t a = r0[x0[size_t(x)]], b = r0[x1[size_t(x)]];
            const uint32_t c = r1[x0[size_t(x)]], d = r1[x1[size_t(x)]];
            const uint32_t wx = fx[size_t(x)];
            uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t top = ((a >> shift & 0xFF) * (256 - wx) + (b >> shift & 0xFF) * wx);
                const uint32_t bottom =
                    ((c >> shift & 0xFF) * (256 - wx) + (d >> shift & 0xFF) * wx);
                // Both passes leave their factor of 256 in, so the sum is scaled by 65536; 32768
                // rounds to nearest. The largest sum, 255 * 65536 + 32768, fits in 32 bits.
                const uint32_t v = (top * (256 - fy) + bottom * fy + 32768) >> 16;
                pixel |= std::min<uint32_t>(v, 255) << shift;
            }
            out[x] = pixel;
        }
    }
}

}  // namespace

PictureCache::PictureCache() : memory_(::CreateCompatibleDC(nullptr)) {}

PictureCache::~PictureCache() {
    clear();
    if (memory_) ::DeleteDC(memory_);
}

void PictureCache::clear() {
    // Bitmap has no destructor that frees its handle, so the GDI objects must go before the map
    // forgets them.
    for (auto& [key, bitmap] : bitmaps_) ::DeleteObject(bitmap.bitmap);
    bitmaps_.clear();
    bytes_ = 0;
}

const PictureCache::Bitmap* PictureCache::bitmapFor(const host::PictureRef& picture, int width,
                                                    int height) {
    Key key{picture, {width, height}};
    auto it = bitmaps_.find(key);
    if (it == bitmaps_.end()) {
        const int pw = picture->width(), ph = picture->height();
        std::vector<uint32_t> pre(picture->pixels().size());
        std::transform(picture->pixels().begin(), picture->pixels().end(), pre.begin(),
                       premultiplied);
        uint32_t* bits = nullptr;
        HBITMAP dib = host::win::createDib(width, height, &bits);
        // Nothing has been stored or counted yet, so a later draw simply tries again.
        if (!dib) return nullptr;
        if (width == pw && height == ph) {
            std::copy(pre.begin(), pre.end(), bits);
        } else {
            scale(pre, pw, ph, bits, width, height);
        }
        Bitmap made;
        made.bitmap = dib;
        made.width = width;
        made.height = height;
        made.opaque = !picture->hasTransparency();
        bytes_ += size_t(width) * size_t(height) * 4;
        it = bitmaps_.emplace(std::move(key), made).first;
    }
    // Stamped on a hit as well as on a new bitmap; trim() orders by this and spares those with the
    // current paint's number.
    it->second.lastUse = paints_;
    return &it->second;
}

void PictureCache::draw(HDC dc, const host::PictureRef& picture, const RECT& r, bool stretch) {
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return;
    const int rw = r.right - r.left, rh = r.bottom - r.top;
    if (rw <= 0 || rh <= 0) return;
    const Bitmap* b = stretch ? bitmapFor(picture, rw, rh)
                              : bitmapFor(picture, picture->width(), picture->height());
    if (!b || !memory_) return;
    // An unstretched 16 x 16 picture in a 10 x 20 rectangle draws 10 x 16; the rest of the
    // rectangle is left as it was.
    const int w = std::min(rw, b->width), h = std::min(rh, b->height);
    // The old bitmap is selected back afterwards, because GDI does not delete a bitmap that is
    // still selected into a DC.
    HGDIOBJ old = ::SelectObject(memory_, b->bitmap);
    if (b->opaque) {
        ::BitBlt(dc, r.left, r.top, w, h, memory_, 0, 0, SRCCOPY);
    } else {
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::AlphaBlend(dc, r.left, r.top, w, h, memory_, 0, 0, w, h, blend);
    }
    ::SelectObject(memory_, old);
}

void PictureCache::trim() {
    if (bytes_ <= MaxBytes) return;
    std::vector<std::pair<uint64_t, const Key*>> byUse;
    byUse.reserve(bitmaps_.size());
    // The key pointers stay valid while other entries are erased, as map nodes do not move.
    for (const auto& [key, bitmap] : bitmaps_) byUse.emplace_back(bitmap.lastUse, &key);
    std::sort(byUse.begin(), byUse.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [lastUse, key] : byUse) {
        // Stamps ascend, so the first one from the current paint means the rest are too. Seven
        // idle 1000 x 1000 bitmaps hold 28,000,000 bytes, over the 25,165,824 allowed; four go,
        // leaving 12,000,000, below half.
        if (bytes_ <= MaxBytes / 2 || lastUse == paints_) break;
        auto it = bitmaps_.find(*key);
        bytes_ -= size_t(it->second.width) * size_t(it->second.height) * 4;
        ::DeleteObject(it->second.bitmap);
        bitmaps_.erase(it);
    }
}

}  // namespace corvane::views::win
