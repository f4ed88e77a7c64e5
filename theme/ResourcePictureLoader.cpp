// The resource picture loader: resource bytes, temporary file, picture loader, clean-up.
#include "theme/ResourcePictureLoader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "host/HostError.h"
#include "host/LibraryIdentity.h"
#include "host/PictureLoader.h"
#include "host/Resources.h"
#include "host/TempFiles.h"

namespace corvane::theme {
namespace {

using host::HostError;

// A resource type or identifier as text: a number by its decimal digits, anything else as the
// form language converts it to text.
std::string resourceText(const host::Variant& v) {
    if (v.isString()) return v.toString();
    if (v.isNumeric()) return std::to_string(v.toLong());
    return v.toString();
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The file handle of the temporary file, closed at the latest when it goes out of scope, which
// on a failure happens before the file is deleted.
class TempFileHandle {
public:
    explicit TempFileHandle(const std::string& path)
        : path_(path), fd_(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW)) {
        if (fd_ < 0) fail("cannot open");
    }
    ~TempFileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    TempFileHandle(const TempFileHandle&) = delete;
    TempFileHandle& operator=(const TempFileHandle&) = delete;

    void writeAll(const std::vector<uint8_t>& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) fail("cannot write");
            done += size_t(n);
        }
    }

    void close() {
        const int fd = fd_;
        fd_ = -1;  // closed whatever close reports
        if (::close(fd) != 0) fail("cannot close");
    }

private:
    [[noreturn]] void fail(const char* what) const {
        throw HostError(host::err::FileAccess, std::string("Path/File access error: ") + what +
                                                   " '" + path_ + "': " + std::strerror(errno));
    }

    std::string path_;
    int fd_;
};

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

std::shared_ptr<host::Picture> loadResourcePicture(const host::Variant& id,
                                                   const host::Variant& format) {
    std::string path;
    try {
        // 1. The resource's bytes; a missing one fails here, before any file exists.
        const std::string type = resourceText(format);
        const std::string name = resourceText(id);
        const std::vector<uint8_t> bytes = host::loadResourceData(type, name);

        // 2 and 3. A new file of its own in the temporary folder, written whole and closed.
        path = host::createUniqueFile(host::temporaryFolder(), "LRP");
        {
            TempFileHandle file(path);
            file.writeAll(bytes);
            file.close();
        }

        // 4 and 5. The picture, then the file is no longer needed.
        auto picture = host::loadPictureFile(path);
        deleteQuietly(path);
        return picture->relabelled(upper(type) + ":" + name);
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
