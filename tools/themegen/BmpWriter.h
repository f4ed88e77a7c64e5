// Writes a picture as an uncompressed 24-bit BMP file, the form toolbox bitmaps take.
#pragma once

#include <cstdint>
#include <vector>

#include "host/Picture.h"

namespace corvane::themegen {

// The picture must be opaque: a 24-bit file has no alpha.
std::vector<uint8_t> encodeBmp(const host::Picture& picture);

}  // namespace corvane::themegen
