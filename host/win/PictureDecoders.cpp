// The Windows GIF decoder: the system's OleLoadPicture. The sizes in the headers are checked
// before the system sees the data; the picture is then drawn twice, on white and on black, so
// that a pixel which shows the background through is known as transparent, and placed on its
// logical screen when the system gave the first image alone.
#include "host/PictureDecoders.h"

#include <olectl.h>
#include <shlwapi.h>
#include <windows.h>

#include <vector>

#include "host/HostError.h"
#include "host/win/Com.h"

namespace corvane::host {
namespace {

using win::ComPtr;
using win::hresultText;

int64_t le16(std::span<const uint8_t> d, size_t at) {
    return int64_t(d[at] | d[at + 1] << 8);
}

// A 32-bit top-down drawing surface of the picture's size, filled with one colour.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = ::CreateCompatibleDC(nullptr);
        bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        if (!dc_ || !bitmap_) return;
        old_ = ::SelectObject(dc_, bitmap_);
        auto* p = static_cast<uint32_t*>(bits_);
        // A COLORREF is 0x00BBGGRR, a DIB pixel 0x00RRGGBB.
        const uint32_t pixel =
            uint32_t(GetRValue(fill)) << 16 | uint32_t(GetGValue(fill)) << 8 | GetBValue(fill);
        std::fill(p, p + size_t(width) * size_t(height), pixel);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() {
        if (old_) ::SelectObject(dc_, old_);
        if (bitmap_) ::DeleteObject(bitmap_);
        if (dc_) ::DeleteDC(dc_);
    }
    bool ready() const { return bits_ != nullptr; }
    HDC dc() const { return dc_; }
    uint32_t pixel(size_t i) const { return static_cast<const uint32_t*>(bits_)[i] & 0xFFFFFFu; }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

// The picture's size in pixels: that of the bitmap the system made of it.
bool pixelSize(IPicture* picture, int& width, int& height) {
    OLE_HANDLE handle = 0;
    short type = 0;
    if (FAILED(picture->get_Type(&type)) || type != PICTYPE_BITMAP ||
        FAILED(picture->get_Handle(&handle))) {
        return false;
    }
    BITMAP bitmap{};
    if (!::GetObjectW(reinterpret_cast<HBITMAP>(uintptr_t(handle)), sizeof bitmap, &bitmap)) {
        return false;
    }
    width = bitmap.bmWidth;
    height = bitmap.bmHeight < 0 ? -bitmap.bmHeight : bitmap.bmHeight;
    return true;
}

bool render(IPicture* picture, const Canvas& canvas, int width, int height) {
    OLE_XSIZE_HIMETRIC hmWidth = 0;
    OLE_YSIZE_HIMETRIC hmHeight = 0;
    if (FAILED(picture->get_Width(&hmWidth)) || FAILED(picture->get_Height(&hmHeight))) {
        return false;
    }
    // The source rectangle runs bottom-up in HIMETRIC, as pictures are measured.
    return SUCCEEDED(picture->Render(canvas.dc(), 0, 0, width, height, 0, hmHeight, hmWidth,
                                     -hmHeight, nullptr));
}

// Where the first image lies on the logical screen, from its image descriptor, and whether it
// has a colour table (its own or the screen's).
struct FirstImage {
    bool found = false;
    int64_t left = 0, top = 0, width = 0, height = 0;
    bool coloured = false;
};

// Walks the blocks before the first image descriptor without decoding anything.
FirstImage firstImageOf(std::span<const uint8_t> d) {
    size_t at = 13;
    if (d[10] & 0x80) at += size_t(3) << ((d[10] & 7) + 1);  // the global colour table
    while (at < d.size()) {
        const uint8_t introducer = d[at++];
        if (introducer == 0x2C) {
            if (at + 9 > d.size()) break;
            const bool coloured = (d[10] & 0x80) || (d[at + 8] & 0x80);
            return {true, le16(d, at), le16(d, at + 2), le16(d, at + 4), le16(d, at + 6), coloured};
        }
        if (introducer != 0x21 || at >= d.size()) break;
        ++at;  // the extension's label, then its sub-blocks up to an empty one
        while (at < d.size() && d[at] != 0) at += size_t(d[at]) + 1;
        ++at;
    }
    return {};
}

std::shared_ptr<Picture> loadThroughOle(std::string_view format, std::span<const uint8_t> data,
                                        std::string source, int64_t screenWidth,
                                        int64_t screenHeight, const FirstImage& image) {
    win::ComScope com;
    ComPtr<IStream> stream;
    *stream.out() = ::SHCreateMemStream(data.data(), UINT(data.size()));
    if (!stream.get()) invalidPicture(format, source, "cannot be read: out of memory");
    ComPtr<IPicture> picture;
    const HRESULT hr =
        ::OleLoadPicture(stream.get(), LONG(data.size()), FALSE, IID_IPicture, picture.outVoid());
    if (FAILED(hr) || !picture.get()) {
        invalidPicture(format, source, "cannot be read: " + hresultText(hr));
    }
    int width = 0, height = 0;
    if (!pixelSize(picture.get(), width, height)) {
        invalidPicture(format, source, "cannot be read: it gives no bitmap");
    }
    checkPictureSize(format, source, width, height);

    Canvas onWhite(width, height, RGB(255, 255, 255));
    Canvas onBlack(width, height, RGB(0, 0, 0));
    if (!onWhite.ready() || !onBlack.ready() || !render(picture.get(), onWhite, width, height) ||
        !render(picture.get(), onBlack, width, height)) {
        invalidPicture(format, source, "cannot be drawn");
    }
    // The system may give the first image alone; it then goes onto its screen, whose pixels it
    // does not cover stay clear.
    const bool alone = image.found && width == image.width && height == image.height &&
                       screenWidth > 0 && screenHeight > 0 &&
                       (screenWidth != width || screenHeight != height);
    const int64_t outWidth = alone ? screenWidth : width, outHeight = alone ? screenHeight : height;
    const int64_t left = alone ? image.left : 0, top = alone ? image.top : 0;
    std::vector<uint32_t> pixels(size_t(outWidth) * size_t(outHeight), 0);
    for (int y = 0; y < height; ++y) {
        if (top + y >= outHeight) break;
        for (int x = 0; x < width; ++x) {
            if (left + x >= outWidth) break;
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            const uint32_t white = onWhite.pixel(i), black = onBlack.pixel(i);
            // Opaque pixels hide either background; a pixel that shows both is transparent.
            pixels[size_t(top + y) * size_t(outWidth) + size_t(left + x)] =
                white == black ? 0xFF000000u | white : 0;
        }
    }
    return std::make_shared<Picture>(int(outWidth), int(outHeight), std::move(pixels),
                                     std::move(source));
}

}  // namespace

std::shared_ptr<Picture> decodeGif(std::span<const uint8_t> data, std::string source) {
    // The signature and the logical screen descriptor: 13 bytes.
    if (data.size() < 13) invalidPicture("GIF", source, "ends inside its screen descriptor");
    const int64_t width = le16(data, 6), height = le16(data, 8);
    // A screen of no size is the image's extent, which the system finds itself.
    if (width > 0 && height > 0) checkPictureSize("GIF", source, width, height);
    const FirstImage image = firstImageOf(data);
    if (!image.found) invalidPicture("GIF", source, "holds no image");
    // The system's decoder would read a colour table that is not there.
    if (!image.coloured) invalidPicture("GIF", source, "has no colour table");
    checkPictureSize("GIF", source, image.width, image.height);
    return loadThroughOle("GIF", data, std::move(source), width, height, image);
}

}  // namespace corvane::host
