// PNG files, written the same way on every platform from the platform's PNG encoding.
#include "host/PngCodec.h"

#include <fstream>

#include "host/HostError.h"

namespace corvane::host {

void writePngFile(const Picture& picture, const std::string& path) {
    const std::vector<uint8_t> bytes = encodePng(picture);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (out) out.close();
    if (!out) throw HostError(err::FileAccess, "Cannot write the PNG file '" + path + "'");
}

}  // namespace corvane::host
