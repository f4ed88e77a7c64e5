// What the runner needs of a view: real text metrics, PNG rendering and the desktop window. All
// come from the Qt view when the tool is built with it; without it, metrics are the fixed ones,
// rendering fails with a clear error and the window never opens.
#pragma once

#include <memory>
#include <string>

#include "host/Surface.h"
#include "host/TextMetrics.h"

namespace corvane::cli {

class ScriptRunner;

// Whether this build can render PNG files and measure text in real fonts.
bool haveView();

// Metrics of the installed fonts, or the fixed metrics when the build has no view.
std::unique_ptr<host::TextMetrics> makeFontMetrics();

// Writes the surface as a PNG file; HostError 75 naming the path when it cannot, 7 naming the
// size when the picture would be larger than a picture may be, and error 5 when the build has
// no view.
void renderPng(const host::Surface& surface, const std::string& path);

// Gets ready to open the desktop window: "" when it can open, having made the widget
// application it needs, else the line that says why it will not. There is a display when
// DISPLAY or WAYLAND_DISPLAY is set and QT_QPA_PLATFORM does not choose the offscreen or minimal
// platform, which show nothing. Call it before makeFontMetrics and before anything renders: those
// make a plain GUI application, which cannot show windows.
std::string prepareWindow();

// Runs the runner's control in the desktop window until the window closes, at the in-memory
// form's place, size and window state, with its events, notices and yields going to the window
// as well as to the output; prepareWindow must have said the window can open. When the
// environment sets CORVANE_WINDOW_AUTOCLOSE_MS the window closes itself after that many
// milliseconds, first saving a grab of itself as the PNG file CORVANE_WINDOW_GRAB names, if set.
// False, with no window shown, when the script unloaded the form.
bool runWindow(ScriptRunner& runner);

}  // namespace corvane::cli
