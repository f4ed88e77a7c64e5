// The picture loader: the checks every decoder shares, format recognition by content, and
// files. The decoders themselves are the platform's (host/PictureDecoders.h).
#include "host/PictureLoader.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/HostError.h"
#include "host/PictureDecoders.h"
#include "host/PngCodec.h"

namespace corvane::host {

// Turns bytes, or a file's contents, into a Picture by choosing a decoder from the leading bytes,
// and reports failures as HostErrors naming the source or path. loadPictureFile checks and reads
// the file, then hands over to decodePicture, so files and memory data are recognised alike.
void invalidPicture(std::string_view format, const std::string& source, const std::string& what) {
    throw HostError(err::InvalidPicture, "Invalid picture: " + std::string(format) + " data of '" +
                                             source + "' " + what);
}

void checkPictureSize(std::string_view format, const std::string& source, int64_t width,
                      int64_t height) {
    // Sizes below 1 are refused first, so the casts to unsigned keep their values. 8192 x 8192
    // just passes; 8193 x 8192 does not.
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > MaxPicturePixels) {
        invalidPicture(format, source,
                       "has an unsupported size of " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels");
    }
}

namespace {

// ---- Format recognition and files ---------------------------------------------------------------

bool startsWith(std::span<const uint8_t> d, std::string_view magic) {
    // The size test keeps memcmp from reading past the end of short data.
    return d.size() >= magic.size() && std::memcmp(d.data(), magic.data(), magic.size()) == 0;
}

}  // namespace

std::shared_ptr<Picture> decodePicture(std::span<const uint8_t> bytes, std::string source) {
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a")) {
        return decodeGif(bytes, std::move(source));
    }
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return decodePng(bytes, std::move(source));
    if (startsWith(bytes, "BM")) return decodeBmp(bytes, std::move(source));
    // Empty data matches no signature and ends up here, where it gets its own message.
    if (bytes.empty()) {
        throw HostError(err::InvalidPicture, "Invalid picture: '" + source + "' holds no data");
    }
    throw HostError(err::InvalidPicture,
                    "Invalid picture: '" + source + "' is not GIF, PNG or BMP data");
}

std::shared_ptr<Picture> loadPictureFile(const std::string& path) {
    // With an error code, status reports a failure instead of throwing a filesystem_error.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tested before ec, which may be set for a missing file too; otherwise that would be reported
    // as unreadable.
    if (status.type() == std::filesystem::file_type::not_found) {
        throw HostError(err::FileNotFound, "File not found: '" + path + "'");
    }
    std::ifstream in(path, std::ios::binary);
    // The type test is needed because opening a directory can succeed on some platforms.
    if (ec || !std::filesystem::is_regular_file(status) || !in) {
        throw HostError(err::FileAccess, "Cannot read the picture file '" + path + "'");
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    if (in.bad()) throw HostError(err::FileAccess, "Cannot read the picture file '" + path + "'");
    return decodePicture(bytes, "file:" + path);
}

}  // namespace corvane::host
