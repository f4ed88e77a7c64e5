// The widgets' image list over the host's in-memory one.
#include "corvane/qt/ImageList.h"

#include <vector>

#include "host/HostError.h"
#include "host/PictureLoader.h"
#include "views/qt/SurfacePainter.h"
#include "views/qt/widgets/WidgetHost.h"

namespace corvane::qt {

namespace {

// Wraps an in-memory picture list that copies of an ImageList share, turning images and files into
// host pictures on the way in and pictures into images on the way out. The adding calls run inside
// a wrapper that hands a HostError to WidgetHost::fail, which throws it again as a qt::Error.
// Reading counts positions from 1 and gives a null image outside the list.
template <class F>
auto reporting(F&& f) {
    try {
        return f();
    } catch (const host::HostError& e) {
        views::WidgetHost::fail(e);
    }
}

// The image's pixels as a picture: 0xAARRGGBB words, not premultiplied.
std::shared_ptr<host::Picture> pictureOf(const QImage& image, const std::string& key) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<uint32_t> pixels(size_t(argb.width()) * size_t(argb.height()));
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(argb.constScanLine(y));
        // Row y starts at y times the width: in an image 4 pixels wide, row 2 starts at 8.
        std::copy(row, row + argb.width(), pixels.begin() + ptrdiff_t(y) * argb.width());
    }
    return std::make_shared<host::Picture>(argb.width(), argb.height(), std::move(pixels),
                                           "imagelist:" + key);
}

}  // namespace

ImageList::ImageList() : data_(std::make_shared<Data>()) {}
ImageList::~ImageList() = default;
ImageList::ImageList(const ImageList&) = default;
ImageList& ImageList::operator=(const ImageList&) = default;

int ImageList::add(const QString& key, const QImage& image) {
    return reporting([&] {
        // Checked before the conversion, so a refused image costs no pixel buffer.
        if (image.isNull() || !host::pictureSizeAllowed(image.width(), image.height())) {
            throw host::HostError(host::err::InvalidPropertyValue);
        }
        return data_->list->add(key.toStdString(), pictureOf(image, key.toStdString()));
    });
}

int ImageList::addFile(const QString& key, const QString& path) {
    return reporting([&] {
        return data_->list->add(key.toStdString(), host::loadPictureFile(path.toStdString()));
    });
}

int ImageList::count() const {
    return data_->list->count();
}

QImage ImageList::image(int position) const {
    if (position < 1 || position > count()) return {};
    const std::shared_ptr<host::Picture> p = data_->list->picture(position);
    // copy() gives the caller pixels that do not depend on the picture's lifetime.
    return p ? views::SurfacePainter::imageOf(*p).copy() : QImage();
}

}  // namespace corvane::qt
