// The host's font names as faces GDI really draws, the fonts made from them, their line metrics,
// and the 96 dpi that both painting and measuring use, so that a text measured for layout takes
// exactly the room it is painted in.
#pragma once

#include <windows.h>

#include <string>

#include "host/Font.h"

namespace corvane::views::win {

// Used from the thread that runs the windows only.
class GdiFonts {
public:
    static constexpr int Dpi = 96;
    static constexpr double TwipsPerPixel = 15;

    // The font for a host font: the face face() gives, the size in points at 96 dpi, bold,
    // italic and the character set. Made once per description and kept while the process runs.
    static HFONT font(const host::FontDesc& desc);

    // The installed face that stands in for a font name, ignoring case: the name itself when the
    // system has that face, else its usual substitute (Verdana by DejaVu Sans, MS Sans Serif by
    // Tahoma, ...), else DejaVu Sans, else the name as it is, for GDI to choose.
    static std::wstring face(const std::string& name);

    // The face a device context really got when the font was selected into it.
    static std::wstring drawnFace(HFONT font);

    // Whether the system lists a face of that name (substitutes are not faces).
    static bool installed(const std::wstring& face);

    // The vertical metrics of a line in pixels: the ascent and the height (ascent and descent,
    // from the face's Windows metrics, no extra leading), the line spacing DrawText uses.
    struct LineMetrics {
        int ascent = 0;
        int height = 0;
    };
    static LineMetrics lineMetrics(HFONT font);

    // A memory device context for measuring, with no bitmap of its own.
    static HDC measureDC();

    // Makes the faces the controls name and the system lacks (Tahoma and MS Sans Serif under
    // Wine) available to this process from their font files: from the folder CORVANE_FONT_DIR
    // names, and under Wine from Wine's own font folder. Runs once, before the first font is
    // made: Wine keeps the face it picked for a description, so a face added later would never
    // be drawn.
    static void addHostFontFiles();
};

}  // namespace corvane::views::win
