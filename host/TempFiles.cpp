// Temporary and saved files on POSIX: exclusive creation, whole-file I/O, atomic replacement.
#include "host/TempFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/HostError.h"

namespace corvane::host {
namespace {

[[noreturn]] void fail(int number, std::string_view what, const std::string& path, int code) {
    throw HostError(number, standardDescription(number) + ": " + std::string(what) + " '" + path +
                                "': " + std::strerror(code));
}

// Closes a descriptor when it goes out of scope, so every error path releases it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports the result, since a delayed write error can surface only here.
    int close() {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// Writes all of data, going on after short writes and interruptions; false with errno set.
bool writeAll(int fd, const void* data, size_t size) {
    auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= size_t(n);
    }
    return true;
}

void writeBytes(const std::string& path, const void* data, size_t size) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0) fail(err::FileAccess, "cannot open", path, errno);
    if (!writeAll(fd.get(), data, size)) fail(err::FileAccess, "cannot write", path, errno);
    if (fd.close() != 0) fail(err::FileAccess, "cannot write", path, errno);
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string temporaryFolder() {
    const char* env = std::getenv("TMPDIR");
    std::string folder = (env && *env) ? env : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string createUniqueFile(const std::string& folder, std::string_view prefix) {
    if (prefix.find('/') != std::string_view::npos) {
        throw HostError(
            err::InvalidProcedureCall,
            "A temporary file prefix cannot hold a path separator: '" + std::string(prefix) + "'");
    }
    int code = 0;
    std::string path = createUniqueFile(folder, prefix, code);
    if (path.empty()) {
        fail(err::FileAccess, "cannot create a temporary file in",
             folder.empty() ? temporaryFolder() : folder, code);
    }
    return path;
}

std::string createUniqueFile(const std::string& folder, std::string_view prefix, int& systemError) {
    systemError = 0;
    if (prefix.find('/') != std::string_view::npos) {
        systemError = EINVAL;
        return {};
    }
    const std::string dir = folder.empty() ? temporaryFolder() : folder;
    const std::string suffix = ".tmp";
    std::string pattern = joinPath(dir, std::string(prefix) + "XXXXXX" + suffix);
    // mkstemps creates the file with O_EXCL and mode 0600, retrying other names on a clash.
    int fd = ::mkstemps(pattern.data(), int(suffix.size()));
    if (fd < 0) {
        systemError = errno;
        return {};
    }
    ::close(fd);
    return pattern;
}

void writeFile(const std::string& path, std::span<const uint8_t> bytes) {
    writeBytes(path, bytes.data(), bytes.size());
}

void writeFile(const std::string& path, std::string_view text) {
    writeBytes(path, text.data(), text.size());
}

std::string readTextFile(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        int code = errno;
        fail(code == ENOENT ? err::FileNotFound : err::FileAccess, "cannot open", path, code);
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(err::FileAccess, "cannot read", path, errno);
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
    }
    return text;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::string text = readTextFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

void removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        int code = errno;
        fail(code == ENOENT ? err::FileNotFound : err::FileAccess, "cannot delete", path, code);
    }
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

void replaceFileAtomically(const std::string& path, std::string_view text, mode_t mode) {
    const std::string dir = folderOf(path);
    // The new file lives in the same folder so that the rename stays on one file system and is
    // atomic; its name starts with a dot so that folder listings pass over a leftover.
    std::string temp = joinPath(dir, std::string(".").append(baseNameOf(path)).append(".XXXXXX"));
    FileDescriptor fd(::mkstemp(temp.data()));
    if (fd.get() < 0) fail(err::FileAccess, "cannot create a file in", dir, errno);

    auto abandon = [&](std::string_view what, int code) {
        ::unlink(temp.c_str());
        fail(err::FileAccess, what, path, code);
    };
    if (::fchmod(fd.get(), mode) != 0) abandon("cannot set the mode of", errno);
    if (!writeAll(fd.get(), text.data(), text.size())) abandon("cannot write", errno);
    if (::fsync(fd.get()) != 0) abandon("cannot flush", errno);
    if (fd.close() != 0) abandon("cannot write", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) abandon("cannot replace", errno);

    // Flushing the folder makes the rename itself survive a crash; a folder that cannot be
    // opened for that (some file systems refuse) leaves the file saved all the same.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void makeFolders(const std::string& folder, mode_t mode) {
    if (folder.empty()) return;
    for (size_t pos = 1;; ++pos) {
        pos = folder.find('/', pos);
        std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) {
            fail(err::FileAccess, "cannot create the folder", part, errno);
        }
        if (pos == std::string::npos) break;
    }
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        fail(err::FileAccess, "not a folder:", folder, ENOTDIR);
    }
}

}  // namespace corvane::host
