// The 62 design elements of the main control, in one table in design stacking order (frontmost
// first), and the builder of the control's surface from it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/DesignTable.h"
#include "host/Surface.h"
#include "host/TextMetrics.h"

namespace corvane::core {

// The surface itself at design time.
inline constexpr float DesignWidth = 7095;
inline constexpr float DesignHeight = 3705;
inline constexpr int32_t DesignBackColor = 0x00404040;

// All design elements, frontmost first: the order in which the surface creates them.
std::span<const DesignElement> elementCatalogue();

// A surface named after the control, of the design size, back colour and font, holding every
// design element (arrays with member 0 only) in design stacking order.
std::unique_ptr<host::Surface> buildDesignSurface(
    const host::TextMetrics& metrics = host::fixedTextMetrics());

}  // namespace corvane::core
