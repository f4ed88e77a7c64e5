// The file operations that are the same on every platform, built on each platform's own.
#include "host/TempFiles.h"

namespace corvane::host {

void writeFile(const std::string& path, std::string_view text) {
    writeFile(path,
              std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<uint8_t> readFile(const std::string& path, size_t maxBytes) {
    std::string text = readTextFile(path, maxBytes);
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace corvane::host
