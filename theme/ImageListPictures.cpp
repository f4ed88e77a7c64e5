// The picture at a position of the host's image list.
#include "theme/ImageListPictures.h"

#include <utility>

#include "host/HostError.h"
#include "host/InMemoryImageList.h"
#include "host/Object.h"

namespace corvane::theme {

// Answers by one of two routes: an in-memory list is read directly by position, while another
// object is walked through its late-bound members, and only that walk needs the checks further
// down.
host::PictureRef imageListPicture(const host::Variant& imageList, int16_t position) {
    if (const host::InMemoryImageList* list = host::InMemoryImageList::held(imageList)) {
        return list->itemPicture(position);
    }
    host::Variant value = imageList.requireObject()
                              ->get("ListImages")
                              .requireObject()
                              ->get("Item", {host::Variant(position)})
                              .requireObject()
                              ->get("Picture");
    // Tested before the cast, so that a null from the cast can only mean an object of another
    // kind.
    if (value.isNothing()) return nullptr;
    std::shared_ptr<host::Picture> picture = std::move(value).as<host::Picture>();
    if (!picture) throw host::HostError(host::err::TypeMismatch);
    return picture;
}

}  // namespace corvane::theme
