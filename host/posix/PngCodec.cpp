// PNG encoding and decoding through libpng's simplified memory interface, which reports every
// fault (bad signature, broken chunk, data that ends early) as a message instead of a crash.
#include "host/PngCodec.h"

#include <png.h>

#include "host/HostError.h"

namespace corvane::host {
namespace {

// Larger pictures are refused before any pixel memory is reserved, so that a forged header
// cannot ask for gigabytes.
constexpr uint64_t MaxPixels = MaxPicturePixels;

// The text in what continues the sentence, so callers pass a phrase that starts with a verb. It
// throws, so whatever libpng holds has to be freed before the call.
[[noreturn]] void invalidPng(const std::string& source, const std::string& what) {
    throw HostError(err::InvalidPicture, "Invalid picture: PNG data of '" + source + "' " + what);
}

std::string messageOf(const png_image& image) {
    return image.message[0] != '\0' ? std::string(image.message) : std::string("unknown fault");
}

}  // namespace

std::vector<uint8_t> encodePng(const Picture& picture) {
    if (picture.width() <= 0 || picture.height() <= 0) {
        throw HostError(err::InvalidPicture, "Invalid picture: an empty picture has no PNG form");
    }
    // An opaque picture is stored without an alpha channel: 100 pixels then take 300 raw bytes
    // instead of 400.
    const bool alpha = picture.hasTransparency();
    const size_t channels = alpha ? 4 : 3;
    std::vector<uint8_t> raw;
    raw.reserve(picture.pixels().size() * channels);
    // Shifting fixes the byte order as red, green, blue, alpha on any machine: 0x80FF4000 becomes
    // FF 40 00, followed by 80 if alpha is kept.
    for (uint32_t p : picture.pixels()) {
        raw.push_back(uint8_t(p >> 16));
        raw.push_back(uint8_t(p >> 8));
        raw.push_back(uint8_t(p));
        if (alpha) raw.push_back(uint8_t(p >> 24));
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width());
    image.height = png_uint_32(picture.height());
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;

    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    // The row stride of 0 tells libpng that rows follow each other without padding, which is how
    // raw was filled.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, raw.data(), 0, nullptr)) {
        throw HostError(err::InvalidPicture, "Cannot encode PNG: " + messageOf(image));
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, raw.data(), 0, nullptr)) {
        throw HostError(err::InvalidPicture, "Cannot encode PNG: " + messageOf(image));
    }
    // The second call sets size to the bytes it really wrote, so the buffer is cut to that.
    out.resize(size);
    return out;
}

std::shared_ptr<Picture> decodePng(std::span<const uint8_t> data, std::string source) {
    // The length test comes first because the signature comparison reads eight bytes.
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) {
        invalidPng(source, "does not start with the PNG signature");
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        std::string what = messageOf(image);
        png_image_free(&image);
        invalidPng(source, "cannot be read: " + what);
    }
    // The product is taken in 64 bits; in 32 bits, 65536 x 65536 would wrap to 0 and pass the
    // limit.
    if (image.width == 0 || image.height == 0 ||
        uint64_t(image.width) * uint64_t(image.height) > MaxPixels) {
        png_image_free(&image);
        invalidPng(source, "has an unsupported size of " + std::to_string(image.width) + " x " +
                               std::to_string(image.height) + " pixels");
    }
    // Asking for RGBA makes libpng convert palette, grey and 16-bit images alike to four bytes a
    // pixel. It must be set before PNG_IMAGE_SIZE, which works from the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> raw(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, raw.data(), 0, nullptr)) {
        std::string what = messageOf(image);
        png_image_free(&image);
        invalidPng(source, "is broken or ends early: " + what);
    }
    const int width = int(image.width);
    const int height = int(image.height);
    png_image_free(&image);

    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* p = &raw[i * 4];
        // Packs the bytes back the way encodePng took them apart: FF 40 00 80 becomes 0x80FF4000.
        pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return std::make_shared<Picture>(width, height, std::move(pixels), std::move(source));
}

}  // namespace corvane::host
