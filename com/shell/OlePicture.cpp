// Host pictures to OLE pictures through 32-bit DIB sections, and OLE pictures to host pictures by
// rendering them over black and over white: the two renderings give each pixel's colour and its
// coverage, so a mask or an alpha channel both come back as transparency.
#include "com/shell/OlePicture.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "com/shell/ObjectRegistry.h"
#include "host/HostError.h"
#include "host/win/Com.h"
#include "host/win/Dib.h"

namespace corvane::com {

namespace {

using host::HostError;
using host::win::ComPtr;

[[noreturn]] void invalidPicture(const char* why) {
    throw HostError(host::err::InvalidPicture, std::string("Invalid picture: ") + why,
                    "ole:picture");
}

// A top-down 32-bit DIB section of width x height, its pixels at *bits.
HBITMAP makeDib(int width, int height, uint32_t** bits) {
    HBITMAP dib = host::win::createDib(width, height, bits);
    if (!dib) invalidPicture("no memory for its pixels");
    return dib;
}

// An icon of the picture: its colours with their alpha, and a mask that leaves out each fully
// transparent pixel for a device that draws without alpha.
HICON makeIcon(const host::Picture& picture) {
    const int w = picture.width(), h = picture.height();
    uint32_t* bits = nullptr;
    HBITMAP color = makeDib(w, h, &bits);
    const size_t maskRow = size_t((w + 15) / 16) * 2;
    std::vector<uint8_t> mask(maskRow * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = picture.pixel(x, y);
            // A DIB's 32-bit pixel is 0xAARRGGBB, as the host's is.
            bits[size_t(y) * size_t(w) + size_t(x)] = (p >> 24) == 0 ? 0 : p;
            if ((p >> 24) == 0)
                mask[size_t(y) * maskRow + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
    }
    HBITMAP maskBitmap = ::CreateBitmap(w, h, 1, 1, mask.data());
    ICONINFO info{TRUE, 0, 0, maskBitmap, color};
    HICON icon = maskBitmap ? ::CreateIconIndirect(&info) : nullptr;
    if (maskBitmap) ::DeleteObject(maskBitmap);
    ::DeleteObject(color);
    if (!icon) invalidPicture("the system cannot make an icon of it");
    return icon;
}

HBITMAP makeBitmap(const host::Picture& picture) {
    uint32_t* bits = nullptr;
    HBITMAP dib = makeDib(picture.width(), picture.height(), &bits);
    std::memcpy(bits, picture.pixels().data(), picture.pixels().size() * sizeof(uint32_t));
    return dib;
}

// The pixel size of an outside picture: its bitmap's or icon's own, else its HIMETRIC size at
// the screen's resolution.
SIZE pixelSize(IPicture* picture) {
    SHORT type = PICTYPE_UNINITIALIZED;
    OLE_HANDLE handle = 0;
    picture->get_Type(&type);
    picture->get_Handle(&handle);
    BITMAP bm{};
    if (type == PICTYPE_BITMAP && handle &&
        ::GetObjectW(reinterpret_cast<HGDIOBJ>(UINT_PTR(handle)), sizeof bm, &bm)) {
        return {bm.bmWidth, bm.bmHeight};
    }
    ICONINFO info{};
    if (type == PICTYPE_ICON && handle &&
        ::GetIconInfo(reinterpret_cast<HICON>(UINT_PTR(handle)), &info)) {
        SIZE size{0, 0};
        if (::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm)) {
            size = {bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
        }
        if (info.hbmColor) ::DeleteObject(info.hbmColor);
        if (info.hbmMask) ::DeleteObject(info.hbmMask);
        return size;
    }
    OLE_XSIZE_HIMETRIC hw = 0;
    OLE_YSIZE_HIMETRIC hh = 0;
    picture->get_Width(&hw);
    picture->get_Height(&hh);
    HDC screen = ::GetDC(nullptr);
    const int dpiX = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
    const int dpiY = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ::ReleaseDC(nullptr, screen);
    return {::MulDiv(hw, dpiX, 2540), ::MulDiv(hh, dpiY, 2540)};
}

// The picture drawn at its pixel size over a background of one grey level.
std::vector<uint32_t> renderOver(IPicture* picture, int w, int h, uint8_t background) {
    uint32_t* bits = nullptr;
    HBITMAP dib = makeDib(w, h, &bits);
    std::memset(bits, background, size_t(w) * size_t(h) * 4);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, dib);
    OLE_XSIZE_HIMETRIC hw = 0;
    OLE_YSIZE_HIMETRIC hh = 0;
    picture->get_Width(&hw);
    picture->get_Height(&hh);
    const HRESULT hr = picture->Render(dc, 0, 0, w, h, 0, hh, hw, -hh, nullptr);
    ::GdiFlush();
    std::vector<uint32_t> out(bits, bits + size_t(w) * size_t(h));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(dib);
    if (FAILED(hr)) invalidPicture("the system cannot draw it");
    return out;
}

host::PictureRef render(IPicture* picture) {
    const SIZE size = pixelSize(picture);
    if (!host::pictureSizeAllowed(size.cx, size.cy)) invalidPicture("no size the host takes");
    const int w = int(size.cx), h = int(size.cy);
    const std::vector<uint32_t> black = renderOver(picture, w, h, 0x00);
    const std::vector<uint32_t> white = renderOver(picture, w, h, 0xFF);
    std::vector<uint32_t> pixels(black.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Over black a pixel shows a*c, over white a*c + (1 - a): the gap is what shows through.
        int gap = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int b = int(black[i] >> shift & 0xFF), wt = int(white[i] >> shift & 0xFF);
            gap = std::max(gap, wt - b);
        }
        const uint32_t alpha = uint32_t(255 - std::clamp(gap, 0, 255));
        uint32_t argb = alpha << 24;
        if (alpha != 0) {
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t c = black[i] >> shift & 0xFF;
                argb |= std::min<uint32_t>(255, (c * 255 + alpha / 2) / alpha) << shift;
            }
        }
        pixels[i] = argb;
    }
    return std::make_shared<host::Picture>(w, h, std::move(pixels), "ole:picture");
}

}  // namespace

IDispatch* pictureToOle(const host::PictureRef& picture) {
    if (!picture) return nullptr;
    if (IDispatch* known = ObjectRegistry<const host::Picture>::instance().find(picture.get()))
        return known;
    if (!host::pictureSizeAllowed(picture->width(), picture->height())) {
        invalidPicture("no size the system takes");
    }
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    if (picture->hasTransparency()) {
        desc.picType = PICTYPE_ICON;
        desc.icon.hicon = makeIcon(*picture);
    } else {
        desc.picType = PICTYPE_BITMAP;
        desc.bmp.hbitmap = makeBitmap(*picture);
    }
    IDispatch* dispatch = nullptr;
    const HRESULT hr = ::OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE,
                                                  reinterpret_cast<void**>(&dispatch));
    if (FAILED(hr) || !dispatch) {
        if (desc.picType == PICTYPE_ICON) {
            ::DestroyIcon(desc.icon.hicon);
        } else {
            ::DeleteObject(desc.bmp.hbitmap);
        }
        invalidPicture("the system cannot make a picture object of it");
    }
    ObjectRegistry<const host::Picture>::instance().add(dispatch, identityOf(dispatch), picture);
    return dispatch;
}

host::ObjectRef pictureFromOle(IUnknown* unknown) {
    if (!unknown) return nullptr;
    ComPtr<IPicture> picture;
    if (FAILED(unknown->QueryInterface(IID_IPicture, picture.outVoid()))) return nullptr;
    host::PictureRef result =
        ObjectRegistry<const host::Picture>::instance().find(identityOf(unknown));
    if (!result) result = render(picture.get());
    return std::const_pointer_cast<host::Picture>(result);
}

}  // namespace corvane::com
