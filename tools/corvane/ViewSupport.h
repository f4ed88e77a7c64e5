// What the runner needs of a view: real text metrics and PNG rendering. Both come from the Qt
// view when the tool is built with it; without it, metrics are the fixed ones and rendering
// fails with a clear error.
#pragma once

#include <memory>
#include <string>

#include "host/Surface.h"
#include "host/TextMetrics.h"

namespace corvane::cli {

// Whether this build can render PNG files and measure text in real fonts.
bool haveView();

// Metrics of the installed fonts, or the fixed metrics when the build has no view.
std::unique_ptr<host::TextMetrics> makeFontMetrics();

// Writes the surface as a PNG file; HostError 75 naming the path when it cannot, and error 5
// when the build has no view.
void renderPng(const host::Surface& surface, const std::string& path);

}  // namespace corvane::cli
