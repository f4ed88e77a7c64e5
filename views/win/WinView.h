// The Windows view of the host layer, painted with GDI. Host features it implements:
//   - painting a surface from its scene (GdiPainter): back colour, background picture, images
//     at their size or stretched smoothly with transparency kept (premultiplied DIB sections
//     drawn with AlphaBlend, PictureCache), labels with font, fore colour, alignment, CR LF line
//     breaks and word wrap, transparent or filled back, field elements drawn as boxes when no
//     live controls lie over them, hidden elements skipped;
//   - text metrics from the fonts GDI draws at 96 dpi (GdiTextMetrics), with Tahoma and MS Sans
//     Serif loaded from their files where the system lacks them and Verdana mapped to an
//     installed face (GdiFonts); the fixed metrics instead when CORVANE_METRICS is "fixed"
//     (viewTextMetrics); OLE colours, system colours included, as GDI colours (colorRef);
//   - rendering a surface into memory or a BMP file with no window (GdiRenderer);
//   - a live surface window (SurfaceWindow) that paints only the areas of the elements that
//     changed, through a back buffer, not at all while the window-update lock holds its window;
//     the window's mouse messages into the surface in twips with buttons, shift state and their
//     times, the mouse captured from a press to the last release, the arrow cursor over the
//     surface, the cursor position kept in the window services, tooltips from ToolTipText
//     through a tooltip control; the window's key messages into the surface's keyboard access
//     (WinKeys: virtual keys as the host's keys, Alt left to a window's menu bar, repeats of Alt
//     and F10 passed over), the characters of a key it took dropped, the keyboard's loss ending
//     keyboard access, surface points mapped to the screen through the window and the keyboard
//     put into a field's control when the control asks;
//   - field elements as live child controls (FieldControls): EDIT, drop-down list COMBOBOX,
//     SysDateTimePick32 with the custom format, msctls_progress32, made when a loaded field
//     first shows, destroyed on unload, kept in step with the scene, the user's typing, picking
//     and calendar close-up reported to the surface, their tooltips through the same control.
// Not here (yet): popup menus, the host form and the control site, which come with the OLE
// control; a combo box's text that is none of its entries shows as no choice.
#pragma once

#include "views/win/DamageRegion.h"
#include "views/win/FieldControls.h"
#include "views/win/GdiFonts.h"
#include "views/win/GdiPainter.h"
#include "views/win/GdiRenderer.h"
#include "views/win/GdiTextMetrics.h"
#include "views/win/PictureCache.h"
#include "views/win/SurfaceWindow.h"
#include "views/win/WinColor.h"
