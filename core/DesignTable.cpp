// Design rows turned into element properties, and a surface built from a design table.
#include "core/DesignTable.h"

#include <string>

namespace corvane::core {

// Turns constant design rows into live host elements. buildSurface creates the surface, then walks
// the table once; designProps flattens each row into ElementProps and asks fontDesc for its font.
// Nothing is kept between calls, and the finished surface belongs to the caller.
host::FontDesc fontDesc(DesignFont f) {
    host::FontDesc d;
    switch (f) {
        case DesignFont::Tahoma825:
            break;
        case DesignFont::Tahoma825Bold:
            d.bold = true;
            break;
        case DesignFont::MsSansSerif825:
            d.name = "MS Sans Serif";
            break;
        case DesignFont::Verdana675:
            d.name = "Verdana";
            d.size = 6.75;
            break;
        case DesignFont::Verdana975:
            d.name = "Verdana";
            d.size = 9.75;
            break;
    }
    return d;
}

host::ElementProps designProps(const DesignElement& e) {
    const DesignProps& d = e.props;
    host::ElementProps p;
    p.left = e.left;
    p.top = e.top;
    p.width = e.width;
    p.height = e.height;
    p.visible = !d.hidden;
    p.stretch = d.stretch;
    p.caption = std::string(d.caption);
    p.foreColor = d.foreColor;
    p.backColor = d.backColor;
    // Style 0 leaves the label see-through and 1 fills it with backColor, so a transparent row's
    // backColor does not show.
    p.backStyle = d.transparent ? 0 : 1;
    p.autoSize = d.autoSize;
    p.alignment = d.centred ? host::Alignment::Center : host::Alignment::Left;
    p.font = fontDesc(d.font);
    p.text = std::string(d.text);
    p.min = d.min;
    p.max = d.max;
    p.customFormat = std::string(d.customFormat);
    // Format 3 makes a date picker follow customFormat: "dd/mm/yyyy" gives 3, an empty pattern
    // gives 1. Other kinds of element get 1 as well.
    p.format = d.customFormat.empty() ? 1 : 3;
    return p;
}

std::unique_ptr<host::Surface> buildSurface(const DesignSurface& design,
                                            std::span<const DesignElement> table,
                                            const host::TextMetrics& metrics) {
    auto surface = std::make_unique<host::Surface>(std::string(design.name), design.width,
                                                   design.height, metrics);
    surface->setBackColor(design.backColor);
    surface->setFont(host::makeFont("Tahoma", 8.25));
    // Each new element goes behind those already there, so the table's order is kept.
    for (const DesignElement& e : table) {
        // The flag decides how the element is found later: an array row through array(name)[0], a
        // single one through single(name).
        if (e.array) {
            surface->addArray(std::string(e.name), e.kind, designProps(e));
        } else {
            surface->addSingle(std::string(e.name), e.kind, designProps(e));
        }
    }
    return surface;
}

}  // namespace corvane::core
