// The Qt 6 view of the host layer. Host features it implements:
//   - painting a surface from its scene (SurfacePainter): back colour, background picture,
//     images at their size or stretched with transparency kept, labels with font, fore colour,
//     alignment, CR LF line breaks and word wrap, transparent or filled back, field elements
//     drawn as their widgets look, hidden elements skipped;
//   - text metrics from installed fonts at 96 dpi (QtTextMetrics), with Tahoma, MS Sans Serif
//     and Verdana mapped to installed faces (QtFonts) and OLE colours, system colours included,
//     mapped to Qt colours (oleColor);
//   - rendering a surface into a QImage or a PNG file with no display (PngRenderer);
//   - a live surface widget (SurfaceWidget) that repaints only the areas of the elements that
//     changed, not at all while the window-update lock holds its window, crisp at any device
//     pixel ratio; Qt mouse events into the surface in twips with their times, the cursor
//     position kept in the window services, tooltips from ToolTipText;
//   - field elements as live child widgets (FieldWidgets): QLineEdit, QComboBox, QDateEdit with
//     its calendar popup, QProgressBar, made when a loaded field first shows, removed on
//     unload, kept in step with the scene, the user's typing, picking and calendar choice
//     reported to the surface;
//   - popup menus shown with QMenu, returning the chosen command id or 0 (QtMenuPresenter), for
//     the menus of the window whose presenter it is;
//   - the host form backed by a real window (QtForm): ScaleWidth, ScaleHeight, Width, Height,
//     Left, Top, Move, WindowState (minimise, maximise, restore), Caption, Unload, hwnd;
//   - the control site of a window (QtContainer): event and notice log lines, the host's
//     event handler, the main control's MinForm and MaxForm acted on, one yield;
//   - the desktop host (DesktopHost): a frameless window with the surface on top and the event
//     log below, resizes running the control's Resize; runDesktopWindow runs a control in it
//     until it closes (the script runner's --window; ensureWidgetApplication must come before
//     any text is measured);
//   - the ribbon widgets an application embeds (include/corvane/qt/, widgets/): each owns its
//     control with the metrics, site, form of its window, menu presenter and image list it needs,
//     runs the lifecycle with the widget's own and offers typed signals and methods;
//   - accessibility (AccessibleRibbon): a ribbon widget's surface answers Qt's accessibility
//     API with its control's accessibility model, press actions and the real field widgets, so
//     the desktop's accessibility bus reads and drives it.
#pragma once

#include "views/qt/AccessibleRibbon.h"
#include "views/qt/DesktopHost.h"
#include "views/qt/FieldWidgets.h"
#include "views/qt/OleColor.h"
#include "views/qt/PngRenderer.h"
#include "views/qt/QtApplication.h"
#include "views/qt/QtContainer.h"
#include "views/qt/QtFonts.h"
#include "views/qt/QtForm.h"
#include "views/qt/QtMenuPresenter.h"
#include "views/qt/QtTextMetrics.h"
#include "views/qt/SurfacePainter.h"
#include "views/qt/SurfaceWidget.h"
