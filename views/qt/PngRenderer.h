// Renders a surface into an image and a PNG file, on the offscreen platform when no
// application exists yet, so the script runner and tests need no display.
#pragma once

#include <QImage>

#include <string>

#include "host/Surface.h"

namespace corvane::views {

// The surface painted with its field elements, one pixel per 15 twips: width / 15 by
// height / 15 pixels rounded to the nearest (halves to even), at least one pixel each way.
// Error 7 (out of memory), naming the size and the bounds, for a picture beyond the bounds of
// host::pictureSizeAllowed.
QImage renderSurface(const host::Surface& surface);

// Writes renderSurface's image as a PNG file, failing as it does; error 75 (path/file access)
// naming the path when the file cannot be written.
void savePng(const host::Surface& surface, const std::string& path);

}  // namespace corvane::views
