// Finds the library's file through the dynamic loader, falling back on the running binary.
#include "host/LibraryIdentity.h"

#include <dlfcn.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>

namespace corvane::host {
namespace {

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

// Any function of this file: its address says which object file holds the library.
void marker() {}

}  // namespace

// The object file that holds this function: the shared library when the library is one. The
// loader names the main program by how it was started, so the running binary's own path is
// taken whenever the two are the same file.
std::string LibraryIdentity::moduleFile() {
    const std::string binary = runningBinary();
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&marker), &info) != 0 && info.dli_fname &&
        *info.dli_fname) {
        std::string own = realPath(info.dli_fname);
        if (!own.empty() && own != binary) return own;
    }
    return binary;
}

}  // namespace corvane::host
