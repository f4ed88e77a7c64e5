// The resource picture loader: resource bytes, temporary file, picture loader, clean-up; the
// pictures decoded once per process; the batch of a theme load.
//
// Sections: the resource; the pictures decoded so far; the temporary file; the two loaders.
#include "theme/ResourcePictureLoader.h"

#include <cctype>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "host/HostError.h"
#include "host/LibraryIdentity.h"
#include "host/PictureLoader.h"
#include "host/Resources.h"
#include "host/TempFileWriter.h"
#include "host/TempFiles.h"

namespace corvane::theme {
namespace {

using host::HostError;

std::string errorSource() {
    return host::LibraryIdentity::fileNameWithoutExtension() + ".LoadResourcePicture";
}

// Runs a load; its first failure comes out with its number and description under the loader's
// source.
template <class F>
auto underLoaderSource(F&& load) {
    try {
        return load();
    } catch (const HostError& e) {
        throw HostError(e.number(), e.description(), errorSource());
    }
}

// ---- The resource ----

// What a call asks for: its bytes, which live in the library as long as the process, and the
// label its picture carries.
struct Resource {
    std::span<const unsigned char> bytes;
    std::string label;
};

// Step 1: the resource's bytes; a missing one fails here, before any file exists.
Resource findResourceOrFail(const host::Variant& id, const host::Variant& format) {
    const std::string type = resourceKeyText(format);
    const std::string name = resourceKeyText(id);
    const std::span<const unsigned char> bytes = host::findResource(type, name);
    if (!bytes.data()) host::loadResourceData(type, name);  // raises the missing resource's error
    return {bytes, resourceLabel(type, name)};
}

// ---- The pictures decoded so far ----

// By label and the resource's bytes: "101" and "0101" name one resource under two labels, and
// the label alone could name different bytes only if the library's table did. Controls on other
// threads may load themes too.
class DecodedPictures {
public:
    host::PictureRef find(const Resource& r) {
        std::lock_guard<std::mutex> hold(lock_);
        auto it = byLabel_.find(r.label);
        if (it == byLabel_.end() || it->second.bytes != r.bytes.data()) return nullptr;
        return it->second.picture;
    }
    host::PictureRef remember(const Resource& r, host::PictureRef picture) {
        std::lock_guard<std::mutex> hold(lock_);
        byLabel_[r.label] = {r.bytes.data(), picture};
        return picture;
    }

private:
    struct Entry {
        const unsigned char* bytes;
        host::PictureRef picture;
    };
    std::mutex lock_;
    std::unordered_map<std::string, Entry> byLabel_;
};

// Never destroyed, so that a control destroyed while the process ends still finds it.
DecodedPictures& decodedPictures() {
    static auto* pictures = new DecodedPictures;
    return *pictures;
}

// ---- The temporary file ----

// Deletes the temporary file if one was made; a failure to delete is of no consequence here.
void deleteQuietly(const std::string& path) noexcept {
    if (path.empty()) return;
    try {
        host::removeFile(path);
    } catch (const HostError&) {
    }
}

// Steps 2 to 5: a new file of its own in the temporary folder, written whole and closed; the
// picture, read from the file the first time the process meets the resource; the file deleted,
// also when a step failed. The picture a file read gave is the one decoding its bytes gives, and
// the bytes were written in full to a file no one else could open, so a resource read once need
// not be read again.
host::PictureRef throughTemporaryFile(const Resource& r) {
    std::string path;
    try {
        path = host::createUniqueFile(host::temporaryFolder(), "LRP");
        {
            host::TempFileWriter file(path);
            file.writeAll(std::vector<uint8_t>(r.bytes.begin(), r.bytes.end()));
            file.close();
        }
        host::PictureRef picture = decodedPictures().find(r);
        if (!picture) {
            picture =
                decodedPictures().remember(r, host::loadPictureFile(path)->relabelled(r.label));
        }
        deleteQuietly(path);
        return picture;
    } catch (...) {
        deleteQuietly(path);
        throw;
    }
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

// ---- The two loaders ----

// The host's own call gets a picture object of its own, as a new load always gave it.
std::shared_ptr<host::Picture> loadResourcePicture(const host::Variant& id,
                                                   const host::Variant& format) {
    return underLoaderSource([&] {
        const host::PictureRef picture = throughTemporaryFile(findResourceOrFail(id, format));
        return picture->relabelled(picture->source());
    });
}

ResourcePictureBatch::ResourcePictureBatch()
    : loader_([](const host::Variant& id, const host::Variant& format) {
          return underLoaderSource(
              [&] { return throughTemporaryFile(findResourceOrFail(id, format)); });
      }) {}

ResourcePictureBatch::ResourcePictureBatch(Loader loader) : loader_(std::move(loader)) {}

// A resource not decoded yet is decoded from the bytes the file would hold.
host::PictureRef ResourcePictureBatch::load(const host::Variant& id, const host::Variant& format) {
    if (!fileMade_) {
        host::PictureRef picture = loader_(id, format);
        fileMade_ = true;
        return picture;
    }
    const std::string type = resourceKeyText(format);
    const std::string name = resourceKeyText(id);
    const Resource r{host::findResource(type, name), resourceLabel(type, name)};
    if (!r.bytes.data()) return loader_(id, format);
    if (host::PictureRef picture = decodedPictures().find(r)) return picture;
    try {
        return decodedPictures().remember(r, host::decodePicture(r.bytes, r.label));
    } catch (const HostError&) {
        return loader_(id, format);
    }
}

}  // namespace corvane::theme
