// Pictures the host supplies through its image list: a picture argument resolved to a 1-based
// position by position or key, and the picture fetched at a position. The list is reached only
// through late-bound members ("ListImages", "Count", "Item", "Key", "Picture"), so any object
// offering them serves.
#pragma once

#include <cstdint>

#include "host/Picture.h"
#include "host/Variant.h"

namespace corvane::theme {

// The position a picture argument selects, or -1. Only an Integer (a position, returned as it
// is, in range or not) and a String (a key, matched ignoring case against the images in order)
// select anything; a list whose "Count" cannot be read holds no keys. Never throws.
int16_t ResolveImageIndex(const host::Variant& imageList, const host::Variant& picture);

// "Picture" of "Item"(position) of "ListImages" of the list. Fails with the host error of the
// first member that is missing or refuses the position (-1 included), or 13 when the image's
// "Picture" is not a picture; an image without a picture gives null.
host::PictureRef imageListPicture(const host::Variant& imageList, int16_t position);

}  // namespace corvane::theme
