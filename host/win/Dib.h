// Top-down 32-bit DIB sections, the pixel buffers the Windows pictures, views and renders draw
// into and read back.
#pragma once

#include <windows.h>

#include <cstdint>

namespace corvane::host::win {

// A top-down 32-bit DIB section of width x height with its pixels at *bits; null, with *bits
// untouched, when the system gives no bitmap or no pixels.
HBITMAP createDib(int width, int height, uint32_t** bits);

}  // namespace corvane::host::win
