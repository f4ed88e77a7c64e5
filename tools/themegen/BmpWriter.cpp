// The file header, a BITMAPINFOHEADER and the rows bottom-up, each padded to four bytes.
#include "tools/themegen/BmpWriter.h"

#include <stdexcept>

namespace corvane::themegen {
namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> encodeBmp(const host::Picture& picture) {
    if (picture.hasTransparency()) {
        throw std::runtime_error(picture.source() + ": a 24-bit bitmap cannot be transparent");
    }
    const uint32_t width = uint32_t(picture.width()), height = uint32_t(picture.height());
    const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    const uint32_t headers = 14 + 40, imageBytes = rowBytes * height;
    std::vector<uint8_t> out;
    out.reserve(headers + imageBytes);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    put32(out, headers + imageBytes);
    put32(out, 0);
    put32(out, headers);
    // BITMAPINFOHEADER: positive height (rows bottom-up), one plane, 24 bits, no compression,
    // 96 dots per inch (3780 a metre).
    put32(out, 40);
    put32(out, width);
    put32(out, height);
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, imageBytes);
    put32(out, 3780);
    put32(out, 3780);
    put32(out, 0);
    put32(out, 0);
    for (int y = int(height) - 1; y >= 0; --y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t argb = picture.pixel(int(x), y);
            out.push_back(uint8_t(argb));
            out.push_back(uint8_t(argb >> 8));
            out.push_back(uint8_t(argb >> 16));
        }
        out.resize(out.size() + (rowBytes - width * 3), 0);
    }
    return out;
}

}  // namespace corvane::themegen
