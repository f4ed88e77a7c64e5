// Picture arguments of the main control resolved against the host's image list: a position or a
// key gives the 1-based position of an image. The list is reached only through late-bound
// members ("ListImages", "Count", "Item", "Key"), so any object offering them serves.
#pragma once

#include <cstdint>

#include "host/Variant.h"

namespace corvane::core {

// The position a picture argument selects, or -1. Only an Integer (a position, returned as it
// is, in range or not) and a String (a key, matched ignoring case against the images in order)
// select anything; a list whose "Count" cannot be read holds no keys, and an image whose key
// cannot be read matches nothing. Each read is a step of its own; never throws.
int16_t ResolveImageIndex(const host::Variant& imageList, const host::Variant& picture);

}  // namespace corvane::core
