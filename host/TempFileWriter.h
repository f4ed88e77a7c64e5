// Writes the bytes of a temporary file that was already created exclusively. The file is opened
// without being created and without following a link, so the bytes go into that file or
// nowhere, even if something replaced the name in between.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::host {

class TempFileWriter {
public:
    // Error 75 naming the file when it cannot be opened.
    explicit TempFileWriter(const std::string& path);
    TempFileWriter(const TempFileWriter&) = delete;
    TempFileWriter& operator=(const TempFileWriter&) = delete;
    // Closes the file if close() was not called, so that a failing load closes it before the
    // file is deleted.
    ~TempFileWriter();

    // Error 75 when the bytes cannot all be written.
    void writeAll(const std::vector<uint8_t>& bytes);
    // A delayed write error can only show here, so the result counts: error 75.
    void close();

private:
    [[noreturn]] void fail(const char* what) const;

    std::string path_;
    int fd_;
};

}  // namespace corvane::host
