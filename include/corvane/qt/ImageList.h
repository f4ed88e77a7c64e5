// The pictures a ribbon's buttons, top buttons and logo come from, found by key or by position,
// and the argument that picks one of them.
#pragma once

#include <QImage>
#include <QString>

#include <memory>

#include "corvane/Export.h"

namespace corvane::qt {

// A handle to a list of pictures: copies share the same list, so a list given to two ribbons is
// one list. Positions count from 1.
class CORVANE_EXPORT ImageList {
public:
    ImageList();
    ~ImageList();
    ImageList(const ImageList&);
    ImageList& operator=(const ImageList&);

    // Appends a picture under key (an empty key names none) and returns its position. Throws
    // Error 35602 when another picture has that key already, 380 for a null image.
    int add(const QString& key, const QImage& image);
    // Appends the picture in a GIF, PNG or BMP file; throws Error when it cannot be read.
    int addFile(const QString& key, const QString& path);
    int count() const;
    // The picture at a position, or a null image.
    QImage image(int position) const;

    struct Data;
    const std::shared_ptr<Data>& data() const { return data_; }

private:
    std::shared_ptr<Data> data_;
};

// Which picture of the image list a member takes: a position, a key (matched ignoring case), or
// none.
class ImageChoice {
public:
    ImageChoice() = default;
    ImageChoice(int position) : kind_(Kind::Position), position_(position) {}
    ImageChoice(const QString& key) : kind_(Kind::Key), key_(key) {}
    ImageChoice(const char* key) : kind_(Kind::Key), key_(QString::fromUtf8(key)) {}

    enum class Kind { None, Position, Key };
    Kind kind() const { return kind_; }
    int position() const { return position_; }
    const QString& key() const { return key_; }

private:
    Kind kind_ = Kind::None;
    int position_ = 0;
    QString key_;
};

}  // namespace corvane::qt
