// The 16 x 15 toolbox bitmaps a form designer shows for the two controls: a miniature ribbon
// each, the main control's with the application orb, the classic one's in the older grey style.
#pragma once

#include <memory>

#include "host/Picture.h"

namespace corvane::themegen {

inline constexpr int ToolboxWidth = 16;
inline constexpr int ToolboxHeight = 15;
// The resource identifiers of the two bitmaps, main control first.
inline constexpr int ToolboxBitmapIds[] = {30000, 30001};

// The opaque bitmap of id (30000 the main control, 30001 the classic one), labelled
// "toolbox:<id>". Its bottom-left pixel has the background colour, which designers make
// transparent.
std::shared_ptr<host::Picture> drawToolboxBitmap(int id);

}  // namespace corvane::themegen
