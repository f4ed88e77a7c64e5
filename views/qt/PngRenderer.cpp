// Offscreen rendering of surfaces.
#include "views/qt/PngRenderer.h"

#include <QPainter>
#include <QString>

#include <algorithm>

#include "host/HostError.h"
#include "views/qt/QtApplication.h"
#include "views/qt/QtFonts.h"
#include "views/qt/SurfacePainter.h"

namespace corvane::views {

QImage renderSurface(const host::Surface& surface) {
    ensureGuiApplication();
    QRect area = SurfacePainter::pixelRect(0, 0, surface.width(), surface.height());
    QImage image = QtFonts::makeImage(std::max(1, area.width()), std::max(1, area.height()));
    QPainter painter(&image);
    SurfacePainter(surface).paint(painter);
    painter.end();
    return image;
}

void savePng(const host::Surface& surface, const std::string& path) {
    QImage image = renderSurface(surface);
    if (!image.save(QString::fromStdString(path), "PNG")) {
        throw host::HostError(host::err::FileAccess, "Cannot write the PNG file " + path);
    }
}

}  // namespace corvane::views
