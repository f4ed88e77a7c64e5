// Finds the library's file through the dynamic loader, falling back on the running binary.
#include "host/LibraryIdentity.h"

#include <dlfcn.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>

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

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string runningBinary() {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, size_t(n));
}

std::string realPath(const char* path) {
    char* resolved = ::realpath(path, nullptr);
    if (!resolved) return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

// The object file that holds this function: the shared library when the library is one. The
// loader names the main program by how it was started, so the running binary's own path is
// taken whenever the two are the same file.
std::string loadedFile() {
    const std::string binary = runningBinary();
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&loadedFile), &info) != 0 && info.dli_fname &&
        *info.dli_fname) {
        std::string own = realPath(info.dli_fname);
        if (!own.empty() && own != binary) return own;
    }
    return binary;
}

}  // namespace

std::string LibraryIdentity::fileName() {
    if (!overrides().fileName.empty()) return baseName(overrides().fileName);
    static const std::string found = baseName(loadedFile());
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
