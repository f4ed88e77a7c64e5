// What both controls place alike in their title bar: the title, split in two colours at the
// first separator and centred in the title area, and the three window buttons at the right end.
// Every element change is a step of its own.
#pragma once

#include <string>

#include "host/Surface.h"

namespace corvane::chrome {

// The title area the title is centred in: from barLeft, barWidth wide (negative when the
// control is narrower than its chrome, which still centres the title).
struct TitleArea {
    float barLeft = 0;
    float barWidth = 0;
};

// Titulo shows the caption up to and including the first " - " and Titulo2 the rest, the pair
// centred in the area; without a separator, or with split false, Titulo shows all of it
// centred and Titulo2 is hidden.
void placeTitle(host::Surface& s, const std::string& caption, TitleArea area, bool split);

// Endoff at the right edge of Barra2, Maxoff and Minoff leftwards from it, each highlight over
// its normal picture; their tops stay.
void placeWindowButtons(host::Surface& s);

}  // namespace corvane::chrome
