// The form of both controls' design tables and the builder of a surface from one: each row is a
// design element with its kind, place, size and the properties the design sets.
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

// The fonts the two designs use; labels and fields that name none have Tahoma 8.25.
enum class DesignFont { Tahoma825, Tahoma825Bold, MsSansSerif825, Verdana675, Verdana975 };

host::FontDesc fontDesc(DesignFont f);

// What the design sets beyond position and size; everything else keeps the element default.
struct DesignProps {
    bool hidden = false;
    bool stretch = false;
    bool autoSize = false;     // a label sized to its text
    bool transparent = false;  // a label with no background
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

// The element properties a row describes.
host::ElementProps designProps(const DesignElement& e);

// The surface itself at design time.
struct DesignSurface {
    std::string_view name;
    float width;
    float height;
    int32_t backColor;
};

// A surface of the design's name, size and back colour, in Tahoma 8.25, holding every element of
// the table (arrays with member 0 only) in the table's order, frontmost first.
std::unique_ptr<host::Surface> buildSurface(const DesignSurface& design,
                                            std::span<const DesignElement> table,
                                            const host::TextMetrics& metrics);

}  // namespace corvane::core
