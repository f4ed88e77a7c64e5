// The picture loader's decoders and the checks they share. GIF has one implementation for each
// platform (giflib on POSIX, the system's OleLoadPicture on Windows); BMP is our own reader on
// both (host/BmpDecoder.cpp); PNG is the platform's codec (host/PngCodec.h). Only the picture
// loader calls them; everyone else goes through decodePicture.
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
// Uncompressed BMP data with 1, 4, 8, 24 or 32 bits a pixel.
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
