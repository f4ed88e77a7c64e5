// Picture arguments resolved against the host's image list, and the Icon and ImageList
// properties of the main control that use it.
#include "theme/ImageListPictures.h"

#include <string>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "core/TextRules.h"
#include "host/HostError.h"
#include "host/Object.h"

namespace corvane::theme {

namespace {

host::ObjectRef listImages(const host::Variant& imageList) {
    return imageList.requireObject()->get("ListImages").requireObject();
}

host::ObjectRef listImage(const host::ObjectRef& images, int16_t position) {
    return images->get("Item", {host::Variant(position)}).requireObject();
}

}  // namespace

int16_t ResolveImageIndex(const host::Variant& imageList, const host::Variant& picture) {
    const host::VarType type = picture.type();
    if (type != host::VarType::Integer && type != host::VarType::String) return -1;

    int16_t count = 0;
    if (!core::step([&] { count = listImages(imageList)->get("Count").toInteger(); })) count = 0;

    if (type == host::VarType::Integer) return picture.toInteger();

    const std::string wanted = core::lowerCase(picture.toString());
    for (int i = 1; i <= count; ++i) {
        bool match = false;
        // An image whose key cannot be read matches nothing; the search goes on.
        core::step([&] {
            const std::string key =
                listImage(listImages(imageList), int16_t(i))->get("Key").toString();
            match = core::lowerCase(key) == wanted;
        });
        if (match) return int16_t(i);
    }
    return -1;
}

host::PictureRef imageListPicture(const host::Variant& imageList, int16_t position) {
    const host::Variant value = listImage(listImages(imageList), position)->get("Picture");
    if (value.isNothing()) return nullptr;
    std::shared_ptr<host::Picture> picture = value.as<host::Picture>();
    if (!picture) throw host::HostError(host::err::TypeMismatch);
    return picture;
}

}  // namespace corvane::theme

namespace corvane::core {

// Pictures already shown keep what they show; only later calls read the new list.
void DEREdededUriderav::ImageList(const host::Variant& value) {
    step([&] { state_.imageList = value; });
}

// An argument that selects nothing makes the fetch fail, and the logo keeps its picture.
void DEREdededUriderav::Icon(const host::Variant& value) {
    step([&] {
        const int16_t position = theme::ResolveImageIndex(state_.imageList, value);
        surface_->single("Logo").setPicture(theme::imageListPicture(state_.imageList, position));
    });
}

}  // namespace corvane::core
