// Files the controls make and drop again: the temporary folder, uniquely named files created
// exclusively, whole-file reads and writes, and the atomic replacement that saved files use.
// One implementation for each platform (host/posix, host/win); every file is read and written as
// bytes, never as text with line ends translated. Paths are UTF-8.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::host {

// POSIX: $TMPDIR when it is set and not empty, else /tmp. Windows: the user's temporary folder
// (GetTempPath). Never with a trailing separator (except "/" and a drive's root such as "C:\").
std::string temporaryFolder();

// Creates a new empty file in folder (the temporary folder when empty) whose name is prefix, a
// unique part chosen here and ".tmp". The file is created exclusively (mode 0600 on POSIX;
// CREATE_NEW on Windows, another name tried on a clash), so no other process can have made or
// opened it first. Returns its path. Error 75 when the folder cannot hold it, 5 for a prefix
// with a path separator in it.
std::string createUniqueFile(const std::string& folder, std::string_view prefix);
// The same for callers that report the system's own error code: instead of raising, a failure
// gives an empty path and the system's code in systemError (errno on POSIX, EINVAL for a prefix
// with a path separator; on Windows GetLastError's code, ERROR_INVALID_NAME for such a prefix);
// systemError is 0 on success. On Windows this is the system's own GetTempFileName: the name is
// the prefix's first three characters, a unique hexadecimal number and ".TMP".
std::string createUniqueFile(const std::string& folder, std::string_view prefix, int& systemError);
// The system's text for a code createUniqueFile reported ("" for a code it has no text for).
std::string systemMessage(int code);

// Joins a folder and a name with one separator ("/"; on Windows "\\", and a folder that ends in
// either separator gets none).
std::string joinPath(std::string_view folder, std::string_view name);

// Creates or truncates path and writes bytes into it. Error 75 on failure.
void writeFile(const std::string& path, std::span<const uint8_t> bytes);
void writeFile(const std::string& path, std::string_view text);

// What a whole-file read takes at most: far more than any file the controls keep, far less than
// a device or a runaway file would feed.
inline constexpr size_t MaxReadBytes = size_t(64) << 20;

// The whole content of a file. Error 53 when it does not exist, 75 when it cannot be read, is no
// regular file (a FIFO or a device is refused before a byte is read) or holds more than
// maxBytes.
std::vector<uint8_t> readFile(const std::string& path, size_t maxBytes = MaxReadBytes);
std::string readTextFile(const std::string& path, size_t maxBytes = MaxReadBytes);

// Deletes a file. Error 53 when it does not exist, 75 when it cannot be deleted.
void removeFile(const std::string& path);

bool fileExists(const std::string& path);

// Replaces path with text so that a reader sees either the old file or the whole new one,
// never a part: the text goes into a new file created exclusively in the same folder, is
// flushed to disk and renamed over path. On failure the new file is removed, path is left as it
// was, and error 75 is raised.
// The file gets mode when one is given. Without one it keeps the permissions of the regular file
// it replaces, and a new file gets 0666 less the umask, as any new document does. Windows has no
// such modes: there the file takes its folder's access rights, and the rename is MoveFileEx
// replacing the existing file.
// A save that was killed before its rename leaves its new file behind under a hidden name; each
// save removes such leftovers of the same target once they are an hour old.
void replaceFileAtomically(const std::string& path, std::string_view text,
                           std::optional<mode_t> mode = std::nullopt);

// Creates folder and its missing parents with mode (an existing folder is fine; Windows takes
// no mode). Error 75.
void makeFolders(const std::string& folder, mode_t mode = 0700);

}  // namespace corvane::host
