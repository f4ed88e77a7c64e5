// The OLE colour conversion and the system colour palette.
#include "views/qt/OleColor.h"

#include <array>

namespace corvane::views {

namespace {

// The standard system colour indexes 0 to 30 with the light palette desktops ship by default.
constexpr std::array<uint32_t, 31> systemColors = {
    0xC8C8C8,  // 0 scroll bar
    0x000000,  // 1 desktop
    0x99B4D1,  // 2 active caption
    0xBFCDDB,  // 3 inactive caption
    0xF0F0F0,  // 4 menu
    0xFFFFFF,  // 5 window
    0x646464,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0x000000,  // 9 caption text
    0xB4B4B4,  // 10 active border
    0xF4F7FC,  // 11 inactive border
    0xABABAB,  // 12 application workspace
    0x0078D7,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 grey text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3D dark shadow
    0xE3E3E3,  // 22 3D light
    0x000000,  // 23 tooltip text
    0xFFFFE1,  // 24 tooltip back
    0xB5B5B5,  // 25 (unused index)
    0x0066CC,  // 26 hot-tracked item
    0xB9D1EA,  // 27 active caption gradient
    0xD7E4F2,  // 28 inactive caption gradient
    0x3399FF,  // 29 menu highlight
    0xF0F0F0,  // 30 menu bar
};

}  // namespace

QColor oleColor(int32_t ole) {
    uint32_t v = static_cast<uint32_t>(ole);
    if ((v & 0xFF000000u) == 0x80000000u) {
        uint32_t index = v & 0x00FFFFFFu;
        if (index >= systemColors.size()) return QColor(0, 0, 0);
        return QColor::fromRgb(QRgb(0xFF000000u | systemColors[index]));
    }
    // The other high bytes (palette selectors) still carry the colour in the low three bytes.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

}  // namespace corvane::views
