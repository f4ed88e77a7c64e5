// The 62 design elements of the main control, in one table in design stacking order (frontmost
// first), and the builder of the control's surface from it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "host/Element.h"
#include "host/Font.h"
#include "host/Surface.h"
#include "host/TextMetrics.h"

namespace corvane::core {

// The surface itself at design time.
inline constexpr float DesignWidth = 7095;
inline constexpr float DesignHeight = 3705;
inline constexpr int32_t DesignBackColor = 0x00404040;

// The fonts the design uses; labels and fields that name none have Tahoma 8.25.
enum class DesignFont { Tahoma825, Tahoma825Bold, MsSansSerif825, Verdana975 };

host::FontDesc fontDesc(DesignFont f);

// What the design sets beyond position and size; everything else keeps the element default.
struct DesignProps {
    bool hidden = false;
    bool stretch = false;
    bool autoSize = false;
    bool transparent = false;
    bool centred = false;
    std::string_view caption = {};
    int32_t foreColor = host::ColorWindowText;
    int32_t backColor = host::ColorButtonFace;
    DesignFont font = DesignFont::Tahoma825;
    std::string_view text = {};  // text box or combo box text
    float min = 0;
    float max = 100;
    std::string_view customFormat = {};  // a date picker with one shows it (format 3)
};

struct DesignElement {
    std::string_view name;
    host::ElementKind kind;
    bool array;
    float left, top, width, height;
    DesignProps props;
};

// All design elements, frontmost first: the order in which the surface creates them.
std::span<const DesignElement> elementCatalogue();

// The element properties a row describes.
host::ElementProps designProps(const DesignElement& e);

// A surface named after the control, of the design size, back colour and font, holding every
// design element (arrays with member 0 only) in design stacking order.
std::unique_ptr<host::Surface> buildDesignSurface(
    const host::TextMetrics& metrics = host::fixedTextMetrics());

}  // namespace corvane::core
