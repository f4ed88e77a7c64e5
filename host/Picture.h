// An immutable picture: RGBA pixels with their size, whether any pixel is transparent, and a
// source label ("BLUE:127", "imagelist:open", "file:...") that scene dumps print.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Object.h"

namespace corvane::host {

class Picture : public Object {
public:
    // Pixels are row-major, 0xAARRGGBB.
    Picture(int width, int height, std::vector<uint32_t> pixels, std::string source);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    uint32_t pixel(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    bool hasTransparency() const { return hasTransparency_; }
    const std::string& source() const { return source_; }

    // A copy with another source label (the same pixels).
    std::shared_ptr<Picture> relabelled(std::string source) const;

    // Late-bound "Width" and "Height" (in twips here, 15 a pixel), "Type" (1, a bitmap).
    Variant get(std::string_view name, const Args& args = {}) override;
    std::string typeName() const override { return "Picture"; }

private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
    bool hasTransparency_;
    std::string source_;
};

using PictureRef = std::shared_ptr<const Picture>;

// The most pixels a picture the host decodes, makes or renders may have (256 MB of pixels), and
// the longest side of one it makes or renders, the most a window system's 16-bit coordinates
// reach. Larger ones are refused before any pixel memory is asked for.
inline constexpr uint64_t MaxPicturePixels = uint64_t(1) << 26;
inline constexpr int MaxPictureSide = 32767;

// Whether a width x height pixel picture is within both bounds; a side below one pixel is not.
constexpr bool pictureSizeAllowed(double width, double height) {
    return width >= 1 && height >= 1 && width <= MaxPictureSide && height <= MaxPictureSide &&
           width * height <= double(MaxPicturePixels);
}

// A solid-colour picture, used for generated image-list entries and tests.
std::shared_ptr<Picture> makeSolidPicture(int width, int height, uint32_t argb, std::string source);

}  // namespace corvane::host
