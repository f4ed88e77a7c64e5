// The 54 design elements of the classic control, in one table in design stacking order
// (frontmost first), and the builder of the classic control's surface from it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/DesignTable.h"
#include "host/Surface.h"
#include "host/TextMetrics.h"

namespace corvane::classic {

// The surface itself at design time. The back colour shows wherever no picture covers it, which
// is the whole band until a theme is loaded.
inline constexpr float ClassicDesignWidth = 7095;
inline constexpr float ClassicDesignHeight = 3705;
inline constexpr int32_t ClassicDesignBackColor = 0x00404040;

// All 54 design elements, frontmost first: the order in which the surface creates them.
std::span<const core::DesignElement> classicElementCatalogue();

// A surface named "VERIrazarUravuduz", of the design size and back colour, holding every design
// element (arrays with member 0 only) in design stacking order.
std::unique_ptr<host::Surface> buildClassicSurface(
    const host::TextMetrics& metrics = host::fixedTextMetrics());

}  // namespace corvane::classic
