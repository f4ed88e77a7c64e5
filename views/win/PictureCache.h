// The scene's pictures as GDI bitmaps: each picture once as a premultiplied 32-bit DIB section,
// and each stretched picture once more at every size it is shown at, so that painting copies
// pixels instead of converting or scaling them again.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "host/Picture.h"

namespace corvane::views::win {

// Pictures with transparent pixels are drawn with AlphaBlend over what lies behind, opaque ones
// copied with BitBlt. A stretched picture is scaled smoothly (bilinear, on premultiplied
// pixels) into a bitmap of the element's size. The bitmaps used longest ago go when all of them
// hold more than a few megabytes; the key holds its picture, so a picture's address is never
// reused while a bitmap is found by it.
class PictureCache {
public:
    PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;
    ~PictureCache();

    // Draws the picture at its own size from the rectangle's top left corner, clipped to the
    // rectangle, or stretched over the whole rectangle.
    void draw(HDC dc, const host::PictureRef& picture, const RECT& r, bool stretch);

    // Starts a paint: bitmaps used in it stay while it lasts, whatever the budget.
    void beginPaint() { ++paints_; }
    // Lets go of the bitmaps used longest ago, never one of the current paint, until half the
    // budget is left; nothing while within it.
    void trim();
    void clear();
    size_t bytes() const { return bytes_; }
    size_t count() const { return bitmaps_.size(); }

    // The most the bitmaps may hold before the least used go.
    static constexpr size_t MaxBytes = size_t(24) << 20;

private:
    struct Bitmap {
        HBITMAP bitmap = nullptr;
        int width = 0, height = 0;
        bool opaque = true;
        uint64_t lastUse = 0;
    };
    // The picture and the size it is shown at (its own size when it does not stretch).
    using Key = std::pair<host::PictureRef, std::pair<int, int>>;
    const Bitmap* bitmapFor(const host::PictureRef& picture, int width, int height);

    std::map<Key, Bitmap> bitmaps_;
    size_t bytes_ = 0;
    uint64_t paints_ = 0;
    HDC memory_ = nullptr;
};

}  // namespace corvane::views::win
