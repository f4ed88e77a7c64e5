// The few POSIX calls the test suites use to arrange their fixtures (environment variables, a
// fresh scratch folder), done with the Windows C runtime. Included into every test source of the
// Windows build; the code under test never sees it.
#pragma once

#include <direct.h>
#include <process.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <ctime>

// The fixtures point the temporary folder at a scratch folder through TMPDIR, which the POSIX
// host reads; the Windows host asks the system, which reads TMP, so the two go together here.
inline bool namesTemporaryFolder(const char* name) {
    return std::strcmp(name, "TMPDIR") == 0;
}

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name)) return 0;
    // An empty value removes the variable, as the runtime reads "NAME="; POSIX keeps it set and
    // empty, which the host layer reads as unset all the same.
    if (namesTemporaryFolder(name) && _putenv_s("TMP", value) != 0) return -1;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name) {
    if (namesTemporaryFolder(name)) _putenv_s("TMP", "");
    return _putenv_s(name, "") == 0 ? 0 : -1;
}

// Makes a new folder from a template ending in XXXXXX, trying other names while one exists.
inline char* mkdtemp(char* pattern) {
    const size_t n = std::strlen(pattern);
    if (n < 6 || std::strcmp(pattern + n - 6, "XXXXXX") != 0) return nullptr;
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned seed = unsigned(std::time(nullptr)) ^ unsigned(_getpid() << 16);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        for (size_t i = n - 6; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            pattern[i] = alphabet[(seed >> 16) % 36];
        }
        if (_mkdir(pattern) == 0) return pattern;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

inline int mkdir(const char* path, int) {
    return _mkdir(path);
}
