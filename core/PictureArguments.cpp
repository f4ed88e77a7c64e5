// ResolveImageIndex, and the ImageList and Icon properties of the main control that use it.
#include "core/PictureArguments.h"

#include <string>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "core/TextRules.h"
#include "host/InMemoryImageList.h"
#include "host/Object.h"
#include "theme/ImageListPictures.h"

namespace corvane::core {

namespace {

host::ObjectRef listImages(const host::Variant& imageList) {
    return imageList.requireObject()->get("ListImages").requireObject();
}

}  // namespace

int16_t ResolveImageIndex(const host::Variant& imageList, const host::Variant& picture) {
    const host::VarType type = picture.type();
    if (type != host::VarType::Integer && type != host::VarType::String) return -1;

    // A list kept in memory is read directly; what it gives is what the calls below would.
    const host::InMemoryImageList* list = host::InMemoryImageList::held(imageList);

    int16_t count = 0;
    if (list) {
        count = int16_t(list->count());
    } else if (!step([&] { count = listImages(imageList)->get("Count").toInteger(); })) {
        count = 0;
    }

    if (type == host::VarType::Integer) return picture.toInteger();

    const std::string wanted = lowerCase(picture.toString());
    for (int i = 1; i <= count; ++i) {
        bool match = false;
        // An image whose key cannot be read matches nothing; the search goes on.
        step([&] {
            if (list) {
                match = lowerCase(list->itemKey(i)) == wanted;
                return;
            }
            const host::ObjectRef image =
                listImages(imageList)->get("Item", {host::Variant(int16_t(i))}).requireObject();
            match = lowerCase(image->get("Key").toString()) == wanted;
        });
        if (match) return int16_t(i);
    }
    return -1;
}

// Pictures already shown keep what they show; only later calls read the new list.
void DEREdededUriderav::ImageList(const host::Variant& value) {
    step([&] { state_.imageList = value; });
}

// An argument that selects nothing makes the fetch fail, and the logo keeps its picture.
void DEREdededUriderav::Icon(const host::Variant& value) {
    step([&] {
        const int16_t position = ResolveImageIndex(state_.imageList, value);
        surface_->single("Logo").setPicture(theme::imageListPicture(state_.imageList, position));
    });
}

}  // namespace corvane::core
