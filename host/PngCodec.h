// PNG encoding and decoding of pictures (libpng on POSIX, the Windows Imaging Component on
// Windows), used by the property bag, the picture loader, the montage and the renderer's tests.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/Picture.h"

namespace corvane::host {

std::vector<uint8_t> encodePng(const Picture& picture);
// Error 481 (invalid picture) naming what is wrong, for data that is not a whole PNG.
std::shared_ptr<Picture> decodePng(std::span<const uint8_t> data, std::string source);
void writePngFile(const Picture& picture, const std::string& path);

}  // namespace corvane::host
