// The Qt application that painting, fonts and metrics need, created on demand for programs
// (the script runner, tests) that render without opening any window.
#pragma once

namespace corvane::views {

// Makes sure a QGuiApplication exists. A program that wants real windows creates its own
// QApplication first; when none exists one is created here, on the offscreen platform unless
// QT_QPA_PLATFORM names another, so no display is needed. It lives until the process ends.
void ensureGuiApplication();

}  // namespace corvane::views
