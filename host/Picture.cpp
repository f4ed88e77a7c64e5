// Immutable pictures.
#include "host/Picture.h"

#include <cassert>

namespace corvane::host {

// Takes over the pixels and looks once for an alpha below 0xFF, stopping at the first, so later
// hasTransparency() calls need no scan. The flag stays right because no member changes the pixels
// afterwards. Callers must pass exactly width x height pixels, which pixel() relies on for its
// subscripts.
Picture::Picture(int width, int height, std::vector<uint32_t> pixels, std::string source)
    : width_(width),
      height_(height),
      pixels_(std::move(pixels)),
      hasTransparency_(false),
      source_(std::move(source)) {
    assert(width_ >= 0 && height_ >= 0);
    assert(pixels_.size() == size_t(width_) * size_t(height_));
    for (uint32_t p : pixels_) {
        if ((p >> 24) != 0xFF) {
            hasTransparency_ = true;
            break;
        }
    }
}

// Copies the pixels too, so the new picture shares nothing with this one.
std::shared_ptr<Picture> Picture::relabelled(std::string source) const {
    return std::make_shared<Picture>(width_, height_, pixels_, std::move(source));
}

Variant Picture::get(std::string_view name, const Args& args) {
    // A side of 32 pixels reads as 480.
    if (sameName(name, "Width")) return Variant(int32_t(width_ * 15));
    if (sameName(name, "Height")) return Variant(int32_t(height_ * 15));
    if (sameName(name, "Type")) return Variant(int16_t(1));
    return Object::get(name, args);
}

std::shared_ptr<Picture> makeSolidPicture(int width, int height, uint32_t argb,
                                          std::string source) {
    return std::make_shared<Picture>(width, height,
                                     std::vector<uint32_t>(size_t(width) * size_t(height), argb),
                                     std::move(source));
}

}  // namespace corvane::host
