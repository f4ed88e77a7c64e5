// Writes a picture as a single-image GIF89a: a palette chosen for the picture (its own colours
// when it has few enough, a median-cut palette otherwise), and one palette entry for the fully
// transparent pixels that the graphics control block names as the transparent colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Picture.h"

namespace corvane::themegen {

// The picture's pixels must be either opaque or fully transparent; only a picture that holds a
// transparent pixel gets a transparent colour.
std::vector<uint8_t> encodeGif(const host::Picture& picture);

}  // namespace corvane::themegen
