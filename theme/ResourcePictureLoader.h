// LoadResourcePicture: a picture from one of the library's resources, by way of a temporary file
// that the host's picture loader reads.
#pragma once

#include <memory>
#include <string>

#include "host/Picture.h"
#include "host/Variant.h"

namespace corvane::theme {

// The picture of resource (format, id). format is a type name ("BLUE") or a number; id a number
// (101) or a name. The bytes go into a new file made exclusively in the temporary folder with a
// name starting "LRP", are loaded from there, and the file is deleted. The picture's source is
// "<TYPE>:<id>" ("BLUE:127").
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

}  // namespace corvane::theme
