// Writing a temporary file through the file its creator made.
#include "host/TempFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/HostError.h"

namespace corvane::host {

// The file its creator made is empty, so it is opened without O_TRUNC and emptied only if it is
// not: some file systems (ext4) take a file truncated to nothing for one being replaced and
// start writing its data out at close, which the deletion that follows then waits for.
TempFileWriter::TempFileWriter(const std::string& path)
    : path_(path), fd_(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW)) {
    if (fd_ < 0) fail("cannot open");
    struct stat st;
    if (::fstat(fd_, &st) != 0 ||
        (S_ISREG(st.st_mode) && st.st_size != 0 && ::ftruncate(fd_, 0) != 0)) {
        const int code = errno;
        ::close(fd_);
        errno = code;
        fail("cannot open");
    }
}

TempFileWriter::~TempFileWriter() {
    if (fd_ >= 0) ::close(fd_);
}

void TempFileWriter::writeAll(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("cannot write");
        done += size_t(n);
    }
}

void TempFileWriter::close() {
    const int fd = fd_;
    fd_ = -1;  // closed whatever close reports
    if (::close(fd) != 0) fail("cannot close");
}

void TempFileWriter::fail(const char* what) const {
    throw HostError(err::FileAccess, standardDescription(err::FileAccess) + ": " + what + " '" +
                                         path_ + "': " + std::strerror(errno));
}

}  // namespace corvane::host
