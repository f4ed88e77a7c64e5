// The persisted properties between the host's bag and a container's storage.
//
// A container's property bag gets one value per key, as a VARIANT of the key's type (fonts and
// pictures as the platform's font and picture objects). A stream gets the bag's JSON document
// behind a fixed header:
//
//   bytes 0-3    "CVPB"
//   bytes 4-5    format version, little-endian (1)
//   bytes 6-7    reserved, 0
//   bytes 8-11   length of the document in bytes, little-endian
//   bytes 12-15  FNV-1a hash of the document, little-endian
//   bytes 16-    the document (UTF-8 JSON, PropertyBag::toJson)
//
// The length lets a container keep other data after ours in the same stream; the reader takes
// exactly that many bytes. A header that does not match, a length beyond the limit, a stream
// that ends early, a hash that does not match or a document that does not parse is error 321,
// and the buffer only grows with the bytes the stream really gives.
#include "com/shell/Persistence.h"

#include <windows.h>

#include <oleauto.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "com/shell/ComErrors.h"
#include "com/shell/Variants.h"
#include "host/Font.h"
#include "host/HostError.h"
#include "host/Picture.h"
#include "host/Variant.h"
#include "host/win/Com.h"
#include "host/win/Utf16.h"

namespace corvane::com {

namespace {

using host::HostError;
using host::Variant;

// The type a key's value is kept as.
enum class KeyType { Integer, Long, Boolean, String, Font, Picture };

struct KeyInfo {
    std::string_view key;
    KeyType type;
};

// In the order the controls write them.
constexpr KeyInfo mainKeys[] = {
    {"ImageSize", KeyType::Integer},      {"Font", KeyType::Font},
    {"Caption", KeyType::String},         {"Picture", KeyType::Picture},
    {"ShowCustomMenu", KeyType::Boolean}, {"Theme", KeyType::Long},
    {"UsePermissions", KeyType::Boolean},
};
constexpr KeyInfo classicKeys[] = {
    {"Caption", KeyType::String},
    {"Picture", KeyType::Picture},
    {"ShowCustomMenu", KeyType::Boolean},
    {"Theme", KeyType::Integer},
};

constexpr std::string_view mainKeyNames[] = {"ImageSize",      "Font",  "Caption",       "Picture",
                                             "ShowCustomMenu", "Theme", "UsePermissions"};
constexpr std::string_view classicKeyNames[] = {"Caption", "Picture", "ShowCustomMenu", "Theme"};

// The names as persistedKeys gives them, in the same order as the types.
template <size_t N>
constexpr bool sameKeys(const KeyInfo (&keys)[N], const std::string_view (&names)[N]) {
    for (size_t i = 0; i < N; ++i) {
        if (keys[i].key != names[i]) return false;
    }
    return true;
}
static_assert(sameKeys(mainKeys, mainKeyNames));
static_assert(sameKeys(classicKeys, classicKeyNames));

std::span<const KeyInfo> keysOf(ControlClass which) {
    if (which == ControlClass::Main) return mainKeys;
    return classicKeys;
}

// The value converted to the key's type by the form language's rules; HostError 13 (or 6) when
// it does not convert.
Variant asKeyType(const Variant& v, KeyType type) {
    switch (type) {
        case KeyType::Integer:
            return Variant(v.toInteger());
        case KeyType::Long:
            return Variant(v.toLong());
        case KeyType::Boolean:
            return Variant::boolean(v.toBool());
        case KeyType::String:
            return Variant(v.toString());
        case KeyType::Font:
            if (!v.as<host::Font>()) throw HostError(host::err::TypeMismatch);
            return v;
        case KeyType::Picture:
            if (!v.isNothing() && !v.as<host::Picture>()) throw HostError(host::err::TypeMismatch);
            return v;
    }
    throw HostError(host::err::TypeMismatch);
}

constexpr const char* errorSource = "PropertyBag";

void logError(IErrorLog* errorLog, const std::wstring& key, HRESULT scode,
              const std::string& description) {
    if (!errorLog) return;
    EXCEPINFO info{};
    info.scode = scode;
    info.bstrSource = toBstr(errorSource);
    info.bstrDescription = toBstr(description);
    errorLog->AddError(key.c_str(), &info);
    ::SysFreeString(info.bstrSource);
    ::SysFreeString(info.bstrDescription);
}

// ---- The stream's header -----------------------------------------------------------------

constexpr std::array<uint8_t, 4> magic = {'C', 'V', 'P', 'B'};
constexpr uint16_t formatVersion = 1;
constexpr size_t headerSize = 16;
// The same limit as a bag saved to a file.
constexpr uint32_t maxDocument = 64u << 20;
constexpr size_t readChunk = 64u << 10;

constexpr std::string_view streamOrigin = "stream";

[[noreturn]] void badStream(const std::string& what) {
    throw HostError(host::err::BadFileFormat,
                    "Invalid file format: '" + std::string(streamOrigin) + "' " + what,
                    errorSource);
}

uint32_t fnv1a(const uint8_t* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 16777619u;
    }
    return h;
}

void putLe(uint8_t* at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = uint8_t(v >> (8 * i));
}

uint32_t getLe(const uint8_t* at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(at[i]) << (8 * i);
    return v;
}

// Up to size bytes from the stream; fewer only when it ends.
size_t readSome(IStream* stream, uint8_t* to, size_t size) {
    size_t done = 0;
    while (done < size) {
        ULONG got = 0;
        const HRESULT hr = stream->Read(to + done, ULONG(size - done), &got);
        if (FAILED(hr)) {
            throw HostError(host::err::BadFileFormat,
                            "Invalid file format: '" + std::string(streamOrigin) +
                                "' cannot be read (" + host::win::hresultText(hr) + ")",
                            errorSource);
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

}  // namespace

std::span<const std::string_view> persistedKeys(ControlClass which) {
    if (which == ControlClass::Main) return mainKeyNames;
    return classicKeyNames;
}

host::PropertyBag readPropertyBag(IPropertyBag* bag, IErrorLog* errorLog, ControlClass which) {
    host::PropertyBag values;
    for (const KeyInfo& k : keysOf(which)) {
        const std::wstring key = host::win::widen(k.key);
        VARIANT v;
        ::VariantInit(&v);
        const HRESULT hr = bag->Read(key.c_str(), &v, errorLog);
        if (FAILED(hr)) {
            // A key the bag lacks leaves the control's default; another failure is the bag's.
            if (hr != E_INVALIDARG) {
                logError(errorLog, key, hr,
                         "The value of '" + std::string(k.key) + "' cannot be read");
            }
            ::VariantClear(&v);
            continue;
        }
        try {
            values.write(k.key, asKeyType(fromVariant(v), k.type));
        } catch (const HostError& e) {
            logError(errorLog, key, errorCode(e.number()),
                     "The value of '" + std::string(k.key) + "' is not valid: " + e.description());
        }
        ::VariantClear(&v);
    }
    return values;
}

HRESULT writePropertyBag(const host::PropertyBag& from, IPropertyBag* bag) {
    if (!bag) return E_POINTER;
    for (const std::string& key : from.keys()) {
        VARIANT v;
        ::VariantInit(&v);
        toVariant(from.read(key), &v);
        const std::wstring wide = host::win::widen(key);
        const HRESULT hr = bag->Write(wide.c_str(), &v);
        ::VariantClear(&v);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

host::PropertyBag readStream(IStream* stream) {
    if (!stream) throw HostError(host::err::BadFileFormat);
    uint8_t header[headerSize];
    if (readSome(stream, header, headerSize) != headerSize) badStream("ends before its header");
    if (std::memcmp(header, magic.data(), magic.size()) != 0) {
        badStream("holds no control properties");
    }
    const uint32_t version = getLe(header + 4, 2);
    if (version == 0 || version > formatVersion || getLe(header + 6, 2) != 0) {
        badStream("holds properties of format version " + std::to_string(version) +
                  ", this library reads version " + std::to_string(formatVersion));
    }
    const uint32_t length = getLe(header + 8, 4);
    if (length > maxDocument) {
        badStream("claims " + std::to_string(length) + " bytes of properties, more than " +
                  std::to_string(maxDocument));
    }
    std::vector<uint8_t> document;
    while (document.size() < length) {
        const size_t at = document.size();
        const size_t want = std::min<size_t>(readChunk, length - at);
        document.resize(at + want);
        const size_t got = readSome(stream, document.data() + at, want);
        if (got < want) {
            badStream("ends after " + std::to_string(at + got) + " of " + std::to_string(length) +
                      " bytes of properties");
        }
    }
    if (fnv1a(document.data(), document.size()) != getLe(header + 12, 4)) {
        badStream("is damaged (its properties do not match their check value)");
    }
    return host::PropertyBag::fromJson(
        std::string_view(reinterpret_cast<const char*>(document.data()), document.size()),
        streamOrigin);
}

HRESULT writeStream(const host::PropertyBag& from, IStream* stream) {
    if (!stream) return E_POINTER;
    const std::string document = from.toJson();
    if (document.size() > maxDocument) return STG_E_MEDIUMFULL;
    std::vector<uint8_t> bytes(headerSize + document.size());
    std::memcpy(bytes.data(), magic.data(), magic.size());
    putLe(bytes.data() + 4, formatVersion, 2);
    putLe(bytes.data() + 6, 0, 2);
    putLe(bytes.data() + 8, uint32_t(document.size()), 4);
    std::memcpy(bytes.data() + headerSize, document.data(), document.size());
    putLe(bytes.data() + 12, fnv1a(bytes.data() + headerSize, document.size()), 4);
    size_t done = 0;
    while (done < bytes.size()) {
        ULONG written = 0;
        const HRESULT hr = stream->Write(bytes.data() + done, ULONG(bytes.size() - done), &written);
        if (FAILED(hr)) return hr;
        if (written == 0) return STG_E_MEDIUMFULL;
        done += written;
    }
    return S_OK;
}

ULARGE_INTEGER streamSize(const host::PropertyBag& from) {
    ULARGE_INTEGER size;
    size.QuadPart = headerSize + from.toJson().size();
    return size;
}

}  // namespace corvane::com
