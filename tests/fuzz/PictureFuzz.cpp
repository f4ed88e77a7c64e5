// Fuzz target: the picture loader on any bytes (GIF, PNG and BMP recognised by content). Bytes
// either decode into a picture of a sane size whose pixels fill it, or fail with error 481
// (invalid picture). A decoded picture goes through the PNG codec and must come back the same.
#include <cstdint>
#include <span>

#include "host/HostError.h"
#include "host/PictureLoader.h"
#include "host/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace corvane::host;
    std::shared_ptr<Picture> picture;
    try {
        picture = decodePicture(std::span<const uint8_t>(data, size), "fuzz");
    } catch (const HostError& e) {
        if (e.number() != err::InvalidPicture) __builtin_trap();
        return 0;
    }
    // The loaders refuse pictures beyond 2^26 pixels before reserving their memory.
    const uint64_t area = uint64_t(picture->width()) * uint64_t(picture->height());
    if (picture->width() <= 0 || picture->height() <= 0 || area > (uint64_t(1) << 26) ||
        picture->pixels().size() != area || picture->source() != "fuzz") {
        __builtin_trap();
    }
    // A few bytes of GIF may declare a logical screen of tens of millions of pixels, which is
    // allowed; the round trip, slow for such a picture, checks the smaller ones.
    if (area > (uint64_t(1) << 20)) return 0;
    const std::vector<uint8_t> png = encodePng(*picture);
    const std::shared_ptr<Picture> again = decodePng(png, "again");
    if (again->width() != picture->width() || again->height() != picture->height() ||
        again->pixels() != picture->pixels()) {
        __builtin_trap();
    }
    return 0;
}
