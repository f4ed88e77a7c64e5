// The OLE colour conversion.
#include "views/win/WinColor.h"

namespace corvane::views::win {

COLORREF colorRef(int32_t ole) {
    const uint32_t v = static_cast<uint32_t>(ole);
    if ((v & 0xFF000000u) == 0x80000000u) {
        const uint32_t index = v & 0x00FFFFFFu;
        // COLOR_MENUBAR (30) is the last index the system defines.
        if (index > 30) return RGB(0, 0, 0);
        return ::GetSysColor(int(index));
    }
    return COLORREF(v & 0x00FFFFFFu);
}

}  // namespace corvane::views::win
