// The host's picture loader: GIF, PNG and BMP data recognised by content (not by file name), from
// bytes or from a file. GIF transparency is kept as alpha 0.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "host/Picture.h"

namespace corvane::host {

// Decodes a picture and labels it with source. Data that is truncated, malformed or of no known
// format fails with error 481 (invalid picture), whose description says what is wrong.
std::shared_ptr<Picture> decodePicture(std::span<const uint8_t> bytes, std::string source);

// Reads and decodes a picture file; the picture's source is "file:<path>". A missing file fails
// with error 53, an unreadable one with 75, undecodable content as decodePicture.
std::shared_ptr<Picture> loadPictureFile(const std::string& path);

}  // namespace corvane::host
