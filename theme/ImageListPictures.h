// The picture the host's image list holds at a 1-based position, for both controls. The list is
// reached only through late-bound members ("ListImages", "Item", "Picture"), so any object
// offering them serves.
#pragma once

#include <cstdint>

#include "host/Picture.h"
#include "host/Variant.h"

namespace corvane::theme {

// "Picture" of "Item"(position) of "ListImages" of the list. Fails with the host error of the
// first member that is missing or refuses the position (-1 included), or 13 when the image's
// "Picture" is not a picture; an image without a picture gives null.
host::PictureRef imageListPicture(const host::Variant& imageList, int16_t position);

}  // namespace corvane::theme
