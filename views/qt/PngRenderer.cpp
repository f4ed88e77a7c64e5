// Offscreen rendering of surfaces.
#include "views/qt/PngRenderer.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdio>

#include "host/HostError.h"
#include "host/Picture.h"
#include "views/qt/QtApplication.h"
#include "views/qt/QtFonts.h"
#include "views/qt/SurfacePainter.h"

namespace corvane::views {
namespace {

constexpr int OutOfMemory = 7;

// The picture's side in whole pixels, rounded as SurfacePainter::pixelRect rounds but without its
// clamp, so that a refusal names the size the surface really asks for.
double pixelsOf(float twips) {
    return std::max(1.0, host::roundHalfEven(double(twips) / QtFonts::TwipsPerPixel));
}

std::string wholeNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// A surface sized far beyond any screen would ask for gigabytes and minutes of painting; it is
// refused before the image is made.
void requireRenderableSize(const host::Surface& surface) {
    const double width = pixelsOf(surface.width()), height = pixelsOf(surface.height());
    if (host::pictureSizeAllowed(width, height)) return;
    throw host::HostError(OutOfMemory, "Cannot render the surface as a " + wholeNumber(width) +
                                           " x " + wholeNumber(height) +
                                           " pixel picture: a picture may have at most " +
                                           std::to_string(host::MaxPicturePixels) + " pixels and " +
                                           std::to_string(host::MaxPictureSide) + " pixels a side");
}

}  // namespace

QImage renderSurface(const host::Surface& surface) {
    requireRenderableSize(surface);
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
