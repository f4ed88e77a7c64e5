// PNG encoding and decoding through the Windows Imaging Component, on memory streams; every fault
// of the data is a failure code, reported with what was being done.
#include "host/PngCodec.h"

#include <shlwapi.h>
#include <wincodec.h>

#include <cstring>

#include "host/HostError.h"
#include "host/win/Com.h"

namespace corvane::host {
namespace {

using win::ComPtr;
using win::hresultText;

[[noreturn]] void invalidPng(const std::string& source, const std::string& what) {
    throw HostError(err::InvalidPicture, "Invalid picture: PNG data of '" + source + "' " + what);
}

[[noreturn]] void cannotEncode(const char* step, HRESULT hr) {
    throw HostError(err::InvalidPicture,
                    std::string("Cannot encode PNG: ") + step + " failed with " + hresultText(hr));
}

// The thread must be joined to COM before this runs, so both callers create their ComScope first.
bool makeFactory(ComPtr<IWICImagingFactory>& factory) {
    return SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IWICImagingFactory, factory.outVoid()));
}

// The bytes of a memory stream, from its start.
std::vector<uint8_t> streamBytes(IStream* stream) {
    // STATFLAG_NONAME leaves out the stream's name, which would otherwise be memory for this
    // function to free.
    STATSTG stat{};
    HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr)) cannotEncode("reading the stream's size", hr);
    std::vector<uint8_t> out(size_t(stat.cbSize.QuadPart));
    LARGE_INTEGER start{};
    // Writing has left the position behind the data, so a read without this seek would not begin
    // at the PNG signature.
    hr = stream->Seek(start, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    if (SUCCEEDED(hr)) hr = stream->Read(out.data(), ULONG(out.size()), &read);
    if (FAILED(hr) || read != out.size()) cannotEncode("reading the stream", hr);
    return out;
}

}  // namespace

// Packs the pixels into rows WIC can take, runs them through a PNG encoder onto a growing memory
// stream, and copies the stream out at the end. Each step needs the one before it to have
// succeeded, and a failure leaves by exception, with the ComPtr destructors releasing what was
// made so far.
std::vector<uint8_t> encodePng(const Picture& picture) {
    if (picture.width() <= 0 || picture.height() <= 0) {
        throw HostError(err::InvalidPicture, "Invalid picture: an empty picture has no PNG form");
    }
    const bool alpha = picture.hasTransparency();
    const UINT width = UINT(picture.width()), height = UINT(picture.height());
    // Pixels are 0xAARRGGBB, which in memory is blue, green, red, alpha: WIC's 32bppBGRA.
    const UINT channels = alpha ? 4 : 3;
    // Rows follow each other without padding: 5 opaque pixels take 15 bytes, not 16, and
    // WritePixels is told the same stride.
    const UINT stride = width * channels;
    std::vector<uint8_t> raw(size_t(stride) * height);
    uint8_t* out = raw.data();
    // An opaque red 0xFFFF0000 becomes the bytes 00 00 FF, and with an alpha channel 00 00 FF FF.
    for (uint32_t p : picture.pixels()) {
        *out++ = uint8_t(p);
        *out++ = uint8_t(p >> 8);
        *out++ = uint8_t(p >> 16);
        if (alpha) *out++ = uint8_t(p >> 24);
    }

    // Declared before the interface pointers, so it is destroyed after them: they must be released
    // before CoUninitialize.
    win::ComScope com;
    ComPtr<IWICImagingFactory> factory;
    if (!makeFactory(factory)) cannotEncode("creating the imaging factory", E_FAIL);
    ComPtr<IStream> stream;
    *stream.out() = ::SHCreateMemStream(nullptr, 0);
    if (!stream.get()) cannotEncode("creating a memory stream", E_OUTOFMEMORY);
    ComPtr<IWICBitmapEncoder> encoder;
    HRESULT hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out());
    if (FAILED(hr)) cannotEncode("creating the encoder", hr);
    hr = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache);
    if (FAILED(hr)) cannotEncode("starting the encoder", hr);
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    hr = encoder->CreateNewFrame(frame.out(), options.out());
    if (SUCCEEDED(hr)) hr = frame->Initialize(options.get());
    if (SUCCEEDED(hr)) hr = frame->SetSize(width, height);
    if (FAILED(hr)) cannotEncode("starting the frame", hr);
    const WICPixelFormatGUID wanted =
        alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
    // SetPixelFormat writes back the format the encoder will really use, which may be only a near
    // one. The bytes in raw are laid out for the wanted format, so any other answer has to end the
    // encoding.
    WICPixelFormatGUID format = wanted;
    hr = frame->SetPixelFormat(&format);
    if (FAILED(hr) || !IsEqualGUID(format, wanted)) cannotEncode("choosing the pixel format", hr);
    hr = frame->WritePixels(height, stride, UINT(raw.size()), raw.data());
    // The frame is committed before its encoder; the stream holds a complete PNG only after both.
    if (SUCCEEDED(hr)) hr = frame->Commit();
    if (SUCCEEDED(hr)) hr = encoder->Commit();
    if (FAILED(hr)) cannotEncode("writing the pixels", hr);
    return streamBytes(stream.get());
}

std::shared_ptr<Picture> decodePng(std::span<const uint8_t> data, std::string source) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first, so that memcmp never reads past short data.
    if (data.size() < 8 || std::memcmp(data.data(), signature, 8) != 0) {
        invalidPng(source, "does not start with the PNG signature");
    }
    win::ComScope com;
    ComPtr<IWICImagingFactory> factory;
    if (!makeFactory(factory)) invalidPng(source, "cannot be read: no imaging component");
    ComPtr<IStream> stream;
    *stream.out() = ::SHCreateMemStream(data.data(), UINT(data.size()));
    if (!stream.get()) invalidPng(source, "cannot be read: out of memory");
    ComPtr<IWICBitmapDecoder> decoder;
    HRESULT hr = factory->CreateDecoderFromStream(stream.get(), &GUID_ContainerFormatPng,
                                                  WICDecodeMetadataCacheOnDemand, decoder.out());
    ComPtr<IWICBitmapFrameDecode> frame;
    // A failed CreateDecoderFromStream leaves the decoder null, so the frame is asked for only
    // after success.
    if (SUCCEEDED(hr)) hr = decoder->GetFrame(0, frame.out());
    if (FAILED(hr)) invalidPng(source, "cannot be read: " + hresultText(hr));
    UINT width = 0, height = 0;
    hr = frame->GetSize(&width, &height);
    if (FAILED(hr)) invalidPng(source, "cannot be read: " + hresultText(hr));
    // The product is taken in 64 bits, since 65536 x 65536 would wrap to 0 in 32 and pass the
    // limit. The test comes before the pixel buffer is allocated, so a header alone cannot demand
    // a huge one.
    if (width == 0 || height == 0 || uint64_t(width) * uint64_t(height) > MaxPicturePixels) {
        invalidPng(source, "has an unsupported size of " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels");
    }
    ComPtr<IWICBitmapSource> converted;
    // Whatever the file stores, such as palette, grey or 24-bit colour, becomes 32bppBGRA, whose
    // four bytes read as one little-endian 0xAARRGGBB value.
    hr = ::WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(), converted.out());
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    if (SUCCEEDED(hr)) {
        // WIC decodes the image data as the pixels are copied, so damage behind an intact header
        // shows up here.
        hr = converted->CopyPixels(nullptr, width * 4, UINT(pixels.size() * 4),
                                   reinterpret_cast<BYTE*>(pixels.data()));
    }
    if (FAILED(hr)) invalidPng(source, "is broken or ends early: " + hresultText(hr));
    return std::make_shared<Picture>(int(width), int(height), std::move(pixels), std::move(source));
}

}  // namespace corvane::host
