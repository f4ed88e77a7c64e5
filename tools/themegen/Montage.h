// A contact sheet of the theme pictures for looking them over: one block per theme with every
// picture enlarged above its slot number, transparent pixels on a checkerboard, and a mock-up of
// the control assembled from the theme's pieces, so that joins and bands can be judged in place.
#pragma once

#include <memory>
#include <vector>

#include "host/Picture.h"
#include "theme/ThemeCatalogue.h"

namespace corvane::themegen {

struct ThemePictures {
    theme::ThemeEnum theme;
    // The pictures of slots 101 to 140 in order.
    std::vector<std::shared_ptr<const host::Picture>> slots;
};

std::shared_ptr<host::Picture> drawMontage(const std::vector<ThemePictures>& themes, int scale);

}  // namespace corvane::themegen
