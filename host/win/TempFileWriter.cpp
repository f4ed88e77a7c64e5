// Writing a temporary file through the file its creator made. The name is opened without being
// created, and a link in its place is opened itself instead of what it points to, so the bytes
// go into that file or nowhere.
#include "host/TempFileWriter.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "host/HostError.h"
#include "host/win/Utf16.h"

namespace corvane::host {
namespace {

int openExisting(const std::string& path) {
    HANDLE h = ::CreateFileW(win::widen(path).c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return -1;
    // The descriptor owns the handle from here on; binary mode, so no byte is translated.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) ::CloseHandle(h);
    return fd;
}

}  // namespace

TempFileWriter::TempFileWriter(const std::string& path) : path_(path), fd_(openExisting(path)) {
    if (fd_ < 0) fail("cannot open");
}

TempFileWriter::~TempFileWriter() {
    if (fd_ >= 0) ::_close(fd_);
}

void TempFileWriter::writeAll(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t chunk = std::min<size_t>(bytes.size() - done, 1u << 30);
        const int n = ::_write(fd_, bytes.data() + done, unsigned(chunk));
        if (n <= 0) fail("cannot write");
        done += size_t(n);
    }
}

void TempFileWriter::close() {
    const int fd = fd_;
    fd_ = -1;  // closed whatever close reports
    if (::_close(fd) != 0) fail("cannot close");
}

void TempFileWriter::fail(const char* what) const {
    throw HostError(err::FileAccess, standardDescription(err::FileAccess) + ": " + what + " '" +
                                         path_ + "': " + win::systemErrorText(::GetLastError()));
}

}  // namespace corvane::host
