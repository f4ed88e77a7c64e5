// Temporary and saved files on POSIX: exclusive creation, whole-file I/O, atomic replacement
// with the mode a document keeps and the clearing of leftovers from killed saves.
#include "host/TempFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>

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

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
    throw HostError(err::FileAccess,
                    standardDescription(err::FileAccess) + ": '" + path + "' " + why);
}

std::string sizeText(size_t bytes) {
    constexpr size_t MB = size_t(1) << 20;
    return bytes % MB == 0 ? std::to_string(bytes / MB) + " MB" : std::to_string(bytes) + " bytes";
}

// The process's umask. Linux shows it in /proc/self/status, which reads it without changing it;
// elsewhere it is set and put back at once, which no thread of this library races with.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) != 0) continue;
        char* end = nullptr;
        const unsigned long mask = std::strtoul(line.c_str() + 6, &end, 8);
        if (end != line.c_str() + 6 && mask <= 0777) return mode_t(mask);
        break;
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The permissions of the regular file at path, or those of a new document when there is none.
// A link in the path's place is replaced by the file, so its target's mode does not count; the
// set-id and sticky bits mean nothing for a document and are not carried over.
mode_t documentMode(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0777;
    return 0666 & ~currentUmask();
}

// mkstemp's names: the template's six X become letters and digits.
constexpr size_t UniqueChars = 6;

bool isAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// "." + base + "." + six letters or digits: the name replaceFileAtomically gives its new file.
bool isNewFileName(std::string_view name, std::string_view base) {
    if (name.size() != base.size() + 2 + UniqueChars || name[0] != '.' ||
        name.substr(1, base.size()) != base || name[base.size() + 1] != '.') {
        return false;
    }
    for (char c : name.substr(base.size() + 2)) {
        if (!isAsciiAlnum(c)) return false;
    }
    return true;
}

// A save runs for seconds at most; a new file older than this was left by one that was killed.
constexpr time_t StaleAfterSeconds = 3600;

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// Removes the new files that killed saves of base left in dir. Only regular files of this user
// with exactly that name and older than an hour go, since a younger one may belong to a save
// still running; nothing is followed, and a failure leaves the file for a later save.
void removeStaleNewFiles(const std::string& dir, const std::string& base) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    std::unique_ptr<DIR, DirCloser> listing(::fdopendir(fd));
    if (!listing) {
        ::close(fd);
        return;
    }
    // The names are gathered first, since removing entries during the listing may change it.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (isNewFileName(entry->d_name, base)) names.emplace_back(entry->d_name);
    }
    const time_t cutoff = std::time(nullptr) - StaleAfterSeconds;
    for (const std::string& name : names) {
        struct stat st;
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_mtime >= cutoff) continue;
        ::unlinkat(fd, name.c_str(), 0);
    }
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

std::string systemMessage(int code) {
    const char* text = ::strerrordesc_np(code);
    return text ? std::string(text) : std::string();
}

std::string readTextFile(const std::string& path, size_t maxBytes) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; what is opened is then checked
    // on its descriptor before a byte is read, so no FIFO or device is ever read.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        int code = errno;
        fail(code == ENOENT ? err::FileNotFound : err::FileAccess, "cannot open", path, code);
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) fail(err::FileAccess, "cannot read", path, errno);
    if (!S_ISREG(st.st_mode)) refuse(path, "is not a regular file");
    const std::string tooLarge = "is larger than " + sizeText(maxBytes);
    if (uint64_t(st.st_size) > maxBytes) refuse(path, tooLarge);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);

    std::string text;
    text.reserve(size_t(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(err::FileAccess, "cannot read", path, errno);
        }
        if (n == 0) break;
        // A file that grows while it is read, or one that reports no size, is held to the bound.
        if (size_t(n) > maxBytes - text.size()) refuse(path, tooLarge);
        text.append(buffer, size_t(n));
    }
    return text;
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

void replaceFileAtomically(const std::string& path, std::string_view text,
                           std::optional<mode_t> mode) {
    const std::string dir = folderOf(path);
    const std::string base = baseNameOf(path);
    removeStaleNewFiles(dir, base);
    const mode_t finalMode = mode ? *mode : documentMode(path);
    // The new file lives in the same folder so that the rename stays on one file system and is
    // atomic; its name starts with a dot so that folder listings pass over a leftover.
    std::string temp = joinPath(dir, std::string(".").append(base).append(".XXXXXX"));
    FileDescriptor fd(::mkstemp(temp.data()));
    if (fd.get() < 0) fail(err::FileAccess, "cannot create a file in", dir, errno);

    auto abandon = [&](std::string_view what, int code) {
        ::unlink(temp.c_str());
        fail(err::FileAccess, what, path, code);
    };
    // mkstemp made the file private; it gets its final mode before any byte is in it.
    if (::fchmod(fd.get(), finalMode) != 0) abandon("cannot set the mode of", errno);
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
