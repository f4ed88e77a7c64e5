// Temporary and saved files on Windows: the user's temporary folder, files created exclusively
// (CREATE_NEW, or the system's GetTempFileName), whole-file I/O in binary, and the atomic
// replacement by MoveFileEx with the clearing of leftovers from killed saves.
#include "host/TempFiles.h"

#include <windows.h>

#include <random>
#include <vector>

#include "host/HostError.h"
#include "host/win/Utf16.h"

namespace corvane::host {
namespace {

using win::narrow;
using win::widen;

[[noreturn]] void fail(int number, std::string_view what, const std::string& path, DWORD code) {
    throw HostError(number, standardDescription(number) + ": " + std::string(what) + " '" + path +
                                "': " + win::systemErrorText(code));
}

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
    throw HostError(err::FileAccess,
                    standardDescription(err::FileAccess) + ": '" + path + "' " + why);
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

bool isNotFound(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

// Closes a handle when it goes out of scope, so every error path releases it.
class FileHandle {
public:
    explicit FileHandle(HANDLE h) : h_(h) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (valid()) ::CloseHandle(h_);
    }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    // Closes now and reports the result, since a delayed write error can surface only here.
    bool close() {
        const BOOL ok = ::CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return ok != 0;
    }

private:
    HANDLE h_;
};

HANDLE openForWriting(const std::string& path, DWORD disposition) {
    return ::CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Writes all of data; false with the system's code in GetLastError.
bool writeAll(HANDLE h, const void* data, size_t size) {
    auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const DWORD chunk = DWORD(size > (1u << 30) ? (1u << 30) : size);
        DWORD written = 0;
        if (!::WriteFile(h, p, chunk, &written, nullptr)) return false;
        p += written;
        size -= written;
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    // The root of a drive or of the current drive keeps its separator.
    if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string sizeText(size_t bytes) {
    constexpr size_t MB = size_t(1) << 20;
    return bytes % MB == 0 ? std::to_string(bytes / MB) + " MB" : std::to_string(bytes) + " bytes";
}

// As many letters and digits as mkstemp puts into a name.
constexpr size_t UniqueNameChars = 6;

// Letters and digits for unique names, drawn from the system's random source.
std::string randomChars(size_t count) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    std::string out;
    for (size_t i = 0; i < count; ++i) out += alphabet[pick(generator)];
    return out;
}

// Creates a new file whose name is made by nameFor from random characters, trying other names
// while one is taken. The handle is open for writing; INVALID_HANDLE_VALUE with the system's
// code in GetLastError when the folder cannot take a file.
HANDLE createExclusively(std::string& path, const std::string& dir,
                         std::string (*nameFor)(const std::string&, const std::string&),
                         const std::string& stem) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = joinPath(dir, nameFor(stem, randomChars(UniqueNameChars)));
        HANDLE h = openForWriting(path, CREATE_NEW);
        if (h != INVALID_HANDLE_VALUE) return h;
        const DWORD code = ::GetLastError();
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) return h;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

std::string temporaryName(const std::string& prefix, const std::string& unique) {
    return prefix + unique + ".tmp";
}

// "." + base + "." + six letters or digits: the name replaceFileAtomically gives its new file.
std::string newFileName(const std::string& base, const std::string& unique) {
    return "." + base + "." + unique;
}

bool isAsciiAlnum(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

// A save runs for seconds at most; a new file older than this was left by one that was killed.
constexpr ULONGLONG StaleAfter100ns = 3600ull * 10'000'000ull;

// Removes the new files that killed saves of base left in dir: only files with exactly that
// name and older than an hour, since a younger one may belong to a save still running; a
// failure leaves the file for a later save.
void removeStaleNewFiles(const std::string& dir, const std::string& base) {
    const std::wstring wideBase = widen(base);
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(widen(joinPath(dir, "." + base + ".*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::wstring> stale;
    FILETIME nowFt;
    ::GetSystemTimeAsFileTime(&nowFt);
    const ULONGLONG now = (ULONGLONG(nowFt.dwHighDateTime) << 32) | nowFt.dwLowDateTime;
    do {
        const std::wstring name = found.cFileName;
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
            continue;
        }
        if (name.size() != wideBase.size() + 2 + UniqueNameChars ||
            name.compare(1, wideBase.size(), wideBase) != 0 || name[wideBase.size() + 1] != L'.') {
            continue;
        }
        bool unique = true;
        for (size_t i = wideBase.size() + 2; i < name.size(); ++i) unique &= isAsciiAlnum(name[i]);
        const ULONGLONG written = (ULONGLONG(found.ftLastWriteTime.dwHighDateTime) << 32) |
                                  found.ftLastWriteTime.dwLowDateTime;
        if (unique && written + StaleAfter100ns < now) stale.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    for (const std::wstring& name : stale) {
        ::DeleteFileW((widen(dir) + L"\\" + name).c_str());
    }
}

}  // namespace

std::string temporaryFolder() {
    wchar_t buffer[MAX_PATH + 2];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, buffer);
    std::string folder = n > 0 && n <= MAX_PATH + 1 ? narrow(std::wstring_view(buffer, n)) : ".";
    while (folder.size() > 1 && isSeparator(folder.back()) &&
           !(folder.size() == 3 && folder[1] == ':')) {
        folder.pop_back();
    }
    return folder;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && !isSeparator(path.back())) path += '\\';
    path += name;
    return path;
}

std::string createUniqueFile(const std::string& folder, std::string_view prefix) {
    if (prefix.find_first_of("/\\") != std::string_view::npos) {
        throw HostError(
            err::InvalidProcedureCall,
            "A temporary file prefix cannot hold a path separator: '" + std::string(prefix) + "'");
    }
    const std::string dir = folder.empty() ? temporaryFolder() : folder;
    std::string path;
    FileHandle file(createExclusively(path, dir, temporaryName, std::string(prefix)));
    if (!file.valid()) {
        fail(err::FileAccess, "cannot create a temporary file in", dir, ::GetLastError());
    }
    return path;
}

std::string createUniqueFile(const std::string& folder, std::string_view prefix, int& systemError) {
    systemError = 0;
    if (prefix.find_first_of("/\\") != std::string_view::npos) {
        systemError = ERROR_INVALID_NAME;
        return {};
    }
    const std::string dir = folder.empty() ? temporaryFolder() : folder;
    // GetTempFileName with no number of the caller's creates the file it names, exclusively.
    wchar_t buffer[MAX_PATH];
    if (::GetTempFileNameW(widen(dir).c_str(), widen(prefix).c_str(), 0, buffer) == 0) {
        systemError = int(::GetLastError());
        return {};
    }
    return narrow(buffer);
}

std::string systemMessage(int code) {
    return code < 0 ? std::string() : win::systemErrorText(DWORD(code));
}

void writeFile(const std::string& path, std::span<const uint8_t> bytes) {
    FileHandle file(openForWriting(path, CREATE_ALWAYS));
    if (!file.valid()) fail(err::FileAccess, "cannot open", path, ::GetLastError());
    if (!writeAll(file.get(), bytes.data(), bytes.size())) {
        fail(err::FileAccess, "cannot write", path, ::GetLastError());
    }
    if (!file.close()) fail(err::FileAccess, "cannot write", path, ::GetLastError());
}

std::string readTextFile(const std::string& path, size_t maxBytes) {
    FileHandle file(::CreateFileW(widen(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD code = ::GetLastError();
        fail(isNotFound(code) ? err::FileNotFound : err::FileAccess, "cannot open", path, code);
    }
    // A device or a pipe is refused before a byte is read.
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) refuse(path, "is not a regular file");
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.get(), &size)) {
        fail(err::FileAccess, "cannot read", path, ::GetLastError());
    }
    const std::string tooLarge = "is larger than " + sizeText(maxBytes);
    if (uint64_t(size.QuadPart) > maxBytes) refuse(path, tooLarge);

    std::string text;
    text.reserve(size_t(size.QuadPart));
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) {
            fail(err::FileAccess, "cannot read", path, ::GetLastError());
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the bound.
        if (size_t(n) > maxBytes - text.size()) refuse(path, tooLarge);
        text.append(buffer, n);
    }
    return text;
}

void removeFile(const std::string& path) {
    if (!::DeleteFileW(widen(path).c_str())) {
        const DWORD code = ::GetLastError();
        fail(isNotFound(code) ? err::FileNotFound : err::FileAccess, "cannot delete", path, code);
    }
}

bool fileExists(const std::string& path) {
    return ::GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void replaceFileAtomically(const std::string& path, std::string_view text, std::optional<mode_t>) {
    const std::string dir = folderOf(path);
    const std::string base = baseNameOf(path);
    removeStaleNewFiles(dir, base);
    // The new file lives in the same folder so that the move stays on one volume and is a
    // rename; its name starts with a dot so that a leftover is easy to tell.
    std::string temp;
    FileHandle file(createExclusively(temp, dir, newFileName, base));
    if (!file.valid()) fail(err::FileAccess, "cannot create a file in", dir, ::GetLastError());

    auto abandon = [&](std::string_view what, DWORD code) {
        if (file.valid()) file.close();
        ::DeleteFileW(widen(temp).c_str());
        fail(err::FileAccess, what, path, code);
    };
    if (!writeAll(file.get(), text.data(), text.size())) {
        abandon("cannot write", ::GetLastError());
    }
    if (!::FlushFileBuffers(file.get())) abandon("cannot flush", ::GetLastError());
    if (!file.close()) abandon("cannot write", ::GetLastError());
    // rename() does not replace an existing file on Windows; MoveFileEx does, in one step.
    if (!::MoveFileExW(widen(temp).c_str(), widen(path).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        abandon("cannot replace", ::GetLastError());
    }
}

void makeFolders(const std::string& folder, mode_t) {
    if (folder.empty()) return;
    // Each prefix that ends before a separator, past a drive ("C:") or share root.
    for (size_t pos = 1;; ++pos) {
        pos = folder.find_first_of("/\\", pos);
        const std::string part = folder.substr(0, pos);
        const bool driveOnly = part.size() == 2 && part[1] == ':';
        if (!driveOnly && !::CreateDirectoryW(widen(part).c_str(), nullptr)) {
            const DWORD code = ::GetLastError();
            if (code != ERROR_ALREADY_EXISTS && code != ERROR_ACCESS_DENIED) {
                fail(err::FileAccess, "cannot create the folder", part, code);
            }
        }
        if (pos == std::string::npos) break;
    }
    const DWORD attributes = ::GetFileAttributesW(widen(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        fail(err::FileAccess, "not a folder:", folder, ERROR_DIRECTORY);
    }
}

}  // namespace corvane::host
