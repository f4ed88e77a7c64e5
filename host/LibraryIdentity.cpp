// The names the host set, and the library's own file name and title derived from its module.
#include "host/LibraryIdentity.h"

namespace corvane::host {
namespace {

struct Overrides {
    std::string fileName;
    std::string title;
};

Overrides& overrides() {
    static Overrides o;
    return o;
}

#ifdef _WIN32
constexpr const char* PathSeparators = "/\\";
#else
constexpr const char* PathSeparators = "/";
#endif

}  // namespace

std::string LibraryIdentity::baseName(const std::string& path) {
    const size_t slash = path.find_last_of(PathSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LibraryIdentity::fileName() {
    if (!overrides().fileName.empty()) return baseName(overrides().fileName);
    static const std::string found = baseName(moduleFile());
    return found;
}

std::string LibraryIdentity::fileNameWithoutExtension() {
    std::string name = fileName();
    size_t dot = name.rfind('.');
    // A leading dot names a hidden file rather than starting an extension.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

std::string LibraryIdentity::title() {
    if (!overrides().title.empty()) return overrides().title;
    return fileNameWithoutExtension();
}

void LibraryIdentity::setFileName(std::string name) {
    overrides().fileName = std::move(name);
}

void LibraryIdentity::setTitle(std::string title) {
    overrides().title = std::move(title);
}

}  // namespace corvane::host
