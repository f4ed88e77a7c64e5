// OLE colours as GDI colours: system colours from the running system's palette, the rest from
// their low three bytes.
#pragma once

#include <windows.h>

#include <cstdint>

namespace corvane::views::win {

// A system colour (0x800000nn) is the system's colour nn, black for an index it does not have;
// other high bytes (palette selectors) still carry the colour in the low three bytes, which are
// laid out as a COLORREF's.
COLORREF colorRef(int32_t ole);

}  // namespace corvane::views::win
