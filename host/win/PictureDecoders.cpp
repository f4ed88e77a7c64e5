// The Windows picture decoders: GIF and BMP through the system's OleLoadPicture. The size in the
// header is checked before the system sees the data; the picture is then drawn twice, on white
// and on black, so that a pixel which shows the background through is known as transparent.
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

uint32_t le16(std::span<const uint8_t> d, size_t at) {
    return uint32_t(d[at] | d[at + 1] << 8);
}
int32_t le32(std::span<const uint8_t> d, size_t at) {
    return int32_t(uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
                   uint32_t(d[at + 3]) << 24);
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

std::shared_ptr<Picture> loadThroughOle(std::string_view format, std::span<const uint8_t> data,
                                        std::string source) {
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
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t white = onWhite.pixel(i), black = onBlack.pixel(i);
        // Opaque pixels hide either background; a pixel that shows both is transparent.
        pixels[i] = white == black ? 0xFF000000u | white : 0;
    }
    return std::make_shared<Picture>(width, height, std::move(pixels), std::move(source));
}

}  // namespace

std::shared_ptr<Picture> decodeGif(std::span<const uint8_t> data, std::string source) {
    // The signature and the logical screen descriptor: 13 bytes.
    if (data.size() < 13) invalidPicture("GIF", source, "ends inside its screen descriptor");
    const int64_t width = le16(data, 6), height = le16(data, 8);
    // A screen of no size is the image's extent, which the system finds itself.
    if (width > 0 && height > 0) checkPictureSize("GIF", source, width, height);
    return loadThroughOle("GIF", data, std::move(source));
}

std::shared_ptr<Picture> decodeBmp(std::span<const uint8_t> data, std::string source) {
    // The file header (14 bytes) and the size fields of the info header.
    if (data.size() < 26) invalidPicture("BMP", source, "ends inside its headers");
    // The old core header holds 16-bit sizes, every later one 32-bit sizes.
    const bool core = le32(data, 14) == 12;
    const int64_t width = core ? le16(data, 18) : le32(data, 18);
    const int64_t height = core ? le16(data, 20) : le32(data, 22);
    checkPictureSize("BMP", source, width, height < 0 ? -height : height);
    return loadThroughOle("BMP", data, std::move(source));
}

}  // namespace corvane::host
