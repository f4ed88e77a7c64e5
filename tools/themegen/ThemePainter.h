// Draws the theme pictures: each slot of each theme at the slot's size, from the theme's palette.
#pragma once

#include <memory>

#include "host/Picture.h"
#include "theme/ThemeCatalogue.h"

namespace corvane::themegen {

// The picture of a slot in a theme, labelled "<TYPE>:<slot>". A slot whose picture several
// themes share is drawn from the first of them, so the shared pictures come out identical. The
// picture holds fully transparent pixels exactly when the catalogue gives the slot a transparent
// colour in that theme; every other pixel is opaque.
std::shared_ptr<host::Picture> drawThemePicture(const theme::ThemeSlot& slot,
                                                theme::ThemeEnum theme);

}  // namespace corvane::themegen
