// The image list of a form application, kept in memory: keyed pictures reached late-bound
// through "ListImages" ("Count", "Item" by 1-based position or key) and, on each image, "Key",
// "Index" and "Picture".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/Object.h"
#include "host/Picture.h"

namespace corvane::host {

class InMemoryImageList : public Object {
public:
    InMemoryImageList();

    // Appends a picture under key (an empty key names none) and returns its position. Error
    // 35602 when another image has that key already.
    int add(const std::string& key, std::shared_ptr<Picture> picture);
    // Appends a generated width x height pixel picture with the source "imagelist:<key>": a
    // dark frame around a checkerboard whose colour comes from the key, so each key's picture
    // is told apart from the others. Error 380 for a size below 1 or beyond the bounds of
    // pictureSizeAllowed.
    int add(const std::string& key, int width, int height);

    int count() const;
    // The picture at a 1-based position, or null.
    std::shared_ptr<Picture> picture(int index) const;

    // The list a variant holds, or null when it holds anything else. Its members read nothing
    // but the list and change nothing, so the control reads such a list through the typed
    // members below instead of the late-bound chain, with the same results and errors.
    static const InMemoryImageList* held(const Variant& value);
    // The key and the picture (null for none) of the image that Item(position) gives, with the
    // error 35601 Item raises for a position outside the list.
    const std::string& itemKey(int32_t position) const;
    const std::shared_ptr<Picture>& itemPicture(int32_t position) const;

    // "ListImages" gives the collection of images.
    Variant get(std::string_view name, const Args& args = {}) override;
    std::string typeName() const override { return "ImageList"; }

    // The picture add(key, w, h) makes.
    static std::shared_ptr<Picture> generatedPicture(const std::string& key, int width, int height);

    struct State;

private:
    std::shared_ptr<State> state_;
    ObjectRef listImages_;
};

}  // namespace corvane::host
