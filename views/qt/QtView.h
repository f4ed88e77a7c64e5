// The Qt 6 view of the host layer. Host features it implements:
//   - painting a surface from its scene (SurfacePainter): back colour, background picture,
//     images at their size or stretched with transparency kept, labels with font, fore colour,
//     alignment, CR LF line breaks and word wrap, transparent or filled back, field elements
//     drawn as their widgets look, hidden elements skipped;
//   - text metrics from installed fonts at 96 dpi (QtTextMetrics), with Tahoma, MS Sans Serif
//     and Verdana mapped to installed faces (QtFonts) and OLE colours, system colours included,
//     mapped to Qt colours (oleColor);
//   - rendering a surface into a QImage or a PNG file with no display (PngRenderer).
// Not yet: field elements as live child widgets, mouse input into the surface, tooltips, menus
// through QMenu, the window-update lock, the desktop host window.
#pragma once

#include "views/qt/OleColor.h"
#include "views/qt/PngRenderer.h"
#include "views/qt/QtApplication.h"
#include "views/qt/QtFonts.h"
#include "views/qt/QtTextMetrics.h"
#include "views/qt/SurfacePainter.h"
