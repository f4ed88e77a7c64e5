// The picture loader's decoders, one implementation for each platform (giflib and our own BMP
// reader on POSIX, the system's OLE picture loading on Windows), and the checks they share.
// Only the picture loader calls them; everyone else goes through decodePicture.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "host/Picture.h"

namespace corvane::host {

// The first image of GIF data on its logical screen, its transparent colour as alpha 0.
std::shared_ptr<Picture> decodeGif(std::span<const uint8_t> data, std::string source);
// BMP data.
std::shared_ptr<Picture> decodeBmp(std::span<const uint8_t> data, std::string source);

// Error 481 saying what is wrong with the data of one format.
[[noreturn]] void invalidPicture(std::string_view format, const std::string& source,
                                 const std::string& what);
// Refuses a size of no pixels or of more than MaxPicturePixels before any pixel memory is
// reserved, so that a forged header cannot ask for gigabytes.
void checkPictureSize(std::string_view format, const std::string& source, int64_t width,
                      int64_t height);

inline uint32_t opaquePixel(uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

}  // namespace corvane::host
