// The 54 design elements of the classic control, in one table in design stacking order
// (frontmost first), and the builder of the classic control's surface from it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "host/Element.h"
#include "host/Font.h"
#include "host/Surface.h"
#include "host/TextMetrics.h"

namespace corvane::classic {

// The surface itself at design time. The back colour shows wherever no picture covers it, which
// is the whole band until a theme is loaded.
inline constexpr float ClassicDesignWidth = 7095;
inline constexpr float ClassicDesignHeight = 3705;
inline constexpr int32_t ClassicDesignBackColor = 0x00404040;

// The fonts of the classic design; an element that names none keeps the element default
// (Tahoma 8.25), which only hit areas do, and they show no text.
enum class ClassicFont { Default, Verdana675, Verdana975 };

host::FontDesc classicFontDesc(ClassicFont f);

// What the design sets beyond position and size; everything else keeps the element default.
struct ClassicDesignProps {
    bool hidden = false;
    bool stretch = false;
    bool autoSize = false;     // a label sized to its text
    bool transparent = false;  // a label with no background
    bool centred = false;
    std::string_view caption = {};
    int32_t foreColor = host::ColorWindowText;
    ClassicFont font = ClassicFont::Default;
};

struct ClassicDesignElement {
    std::string_view name;
    host::ElementKind kind;
    bool array;
    float left, top, width, height;
    ClassicDesignProps props;
};

// All 54 design elements, frontmost first: the order in which the surface creates them.
std::span<const ClassicDesignElement> classicElementCatalogue();

// The element properties a row describes.
host::ElementProps classicDesignProps(const ClassicDesignElement& e);

// A surface named "VERIrazarUravuduz", of the design size and back colour, holding every design
// element (arrays with member 0 only) in design stacking order.
std::unique_ptr<host::Surface> buildClassicSurface(
    const host::TextMetrics& metrics = host::fixedTextMetrics());

}  // namespace corvane::classic
