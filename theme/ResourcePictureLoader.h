// LoadResourcePicture: a picture from one of the library's resources, by way of a temporary file
// that the host's picture loader reads. The resources never change while the process runs, so
// each one is decoded once and its picture shared; the temporary file is still made, written and
// deleted on every call, since that is the step that can fail.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/Picture.h"
#include "host/Variant.h"

namespace corvane::theme {

// The picture of resource (format, id). format is a type name ("BLUE") or a number; id a number
// (101) or a name. The bytes go into a new file made exclusively in the temporary folder with a
// name starting "LRP", the picture comes from there, and the file is deleted. The picture's
// source is "<TYPE>:<id>" ("BLUE:127"). Each call returns a picture of its own.
//
// Any failure (no such resource, no temporary file, undecodable data) deletes the file and fails
// with the number and description of the first failure and the source
// "<library file name without extension>.LoadResourcePicture". A missing resource fails before
// any file is made.
// A resource type or identifier as text: a number by its decimal digits, anything else as the
// form language converts it to text.
std::string resourceKeyText(const host::Variant& v);

// The source label of a resource picture: "<TYPE>:<id>", the type in capitals.
std::string resourceLabel(const std::string& type, const std::string& id);

std::shared_ptr<host::Picture> loadResourcePicture(const host::Variant& id,
                                                   const host::Variant& format);

// The pictures of one theme load, which asks for forty resources in a row with no call to the
// host in between. What a call's temporary file could meet (no temporary folder, no room, no
// right to write there) is the same for all of them, so once one load went through its file, the
// loads after it take their pictures without a file of their own; until then each load is the
// control's own loader, which fails as it always does. A later load of a resource that is missing
// or does not decode is the control's loader too, so that it fails with the loader's own error.
// The pictures are shared, not copied.
class ResourcePictureBatch {
public:
    using Loader =
        std::function<host::PictureRef(const host::Variant& id, const host::Variant& format)>;
    // The main control's loader, sharing the picture it decoded; the classic control gives its
    // own, with its own temporary file and error sources.
    ResourcePictureBatch();
    explicit ResourcePictureBatch(Loader loader);

    host::PictureRef load(const host::Variant& id, const host::Variant& format);

private:
    Loader loader_;
    bool fileMade_ = false;
};

}  // namespace corvane::theme
