// The resource picture loader: resource bytes, temporary file, picture loader, clean-up.
#include "theme/ResourcePictureLoader.h"

#include <cctype>

#include "host/HostError.h"
#include "host/LibraryIdentity.h"
#include "host/PictureLoader.h"
#include "host/Resources.h"
#include "host/TempFileWriter.h"
#include "host/TempFiles.h"

namespace corvane::theme {
namespace {

using host::HostError;

// Deletes the temporary file if one was made; a failure to delete is of no consequence here.
void deleteQuietly(const std::string& path) noexcept {
    if (path.empty()) return;
    try {
        host::removeFile(path);
    } catch (const HostError&) {
    }
}

std::string errorSource() {
    return host::LibraryIdentity::fileNameWithoutExtension() + ".LoadResourcePicture";
}

}  // namespace

std::string resourceKeyText(const host::Variant& v) {
    if (v.isString()) return v.toString();
    if (v.isNumeric()) return std::to_string(v.toLong());
    return v.toString();
}

std::string resourceLabel(const std::string& type, const std::string& id) {
    std::string label = type;
    for (char& c : label) c = char(std::toupper(static_cast<unsigned char>(c)));
    return label + ":" + id;
}

std::shared_ptr<host::Picture> loadResourcePicture(const host::Variant& id,
                                                   const host::Variant& format) {
    std::string path;
    try {
        // The resource's bytes; a missing one fails here, before any file exists.
        const std::string type = resourceKeyText(format);
        const std::string name = resourceKeyText(id);
        const std::vector<uint8_t> bytes = host::loadResourceData(type, name);

        // A new file of its own in the temporary folder, written whole and closed.
        path = host::createUniqueFile(host::temporaryFolder(), "LRP");
        {
            host::TempFileWriter file(path);
            file.writeAll(bytes);
            file.close();
        }

        // The picture, then the file is no longer needed.
        auto picture = host::loadPictureFile(path);
        deleteQuietly(path);
        return picture->relabelled(resourceLabel(type, name));
    } catch (const HostError& e) {
        // The first failure's number and description are kept before anything else is tried.
        const int number = e.number();
        const std::string description = e.description();
        deleteQuietly(path);
        throw HostError(number, description, errorSource());
    } catch (...) {
        deleteQuietly(path);
        throw;
    }
}

}  // namespace corvane::theme
