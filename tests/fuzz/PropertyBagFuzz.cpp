// Fuzz target: the property bag reader on any file content, and a save and load round trip of
// whatever it accepts. A file either loads or fails with error 321 (invalid file format); a bag
// that loaded is saved, and the saved copy must load and hold the same keys in the same order
// with the same values, to the bit.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ScratchFolder.h"
#include "host/Font.h"
#include "host/HostError.h"
#include "host/Picture.h"
#include "host/PropertyBag.h"
#include "host/TempFiles.h"

namespace {

using corvane::host::Font;
using corvane::host::Picture;
using corvane::host::PropertyBag;
using corvane::host::Variant;
using corvane::host::VarType;

template <class T>
bool sameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool sameStored(const Variant& a, const Variant& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case VarType::Single:
            return sameBits(a.toSingle(), b.toSingle());
        case VarType::Double:
            return sameBits(a.toDouble(), b.toDouble());
        case VarType::Date:
            return sameBits(a.toDate().serial, b.toDate().serial);
        case VarType::Object: {
            if (a.isNothing() || b.isNothing()) return a.isNothing() && b.isNothing();
            if (auto fa = a.as<Font>(), fb = b.as<Font>(); fa && fb)
                return fa->desc() == fb->desc();
            auto pa = a.as<Picture>(), pb = b.as<Picture>();
            return pa && pb && pa->width() == pb->width() && pa->height() == pb->height() &&
                   pa->pixels() == pb->pixels() && pa->source() == pb->source();
        }
        default:
            return a == b;
    }
}

bool sameBag(const PropertyBag& a, const PropertyBag& b) {
    const std::vector<std::string> keys = a.keys();
    if (keys != b.keys()) return false;
    for (const std::string& key : keys) {
        if (!sameStored(a.read(key), b.read(key))) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace corvane;
    static const std::string input = host::joinPath(fuzz::scratchFolder(), "input.bag");
    static const std::string saved = host::joinPath(fuzz::scratchFolder(), "saved.bag");
    host::writeFile(input, std::string_view(reinterpret_cast<const char*>(data), size));

    PropertyBag first;
    try {
        first = PropertyBag::loadFromFile(input);
    } catch (const host::HostError& e) {
        if (e.number() != host::err::BadFileFormat) __builtin_trap();
        return 0;
    }
    // What loaded must save (a failure here is an exception the fuzzer reports) and load again.
    first.saveToFile(saved);
    const PropertyBag second = PropertyBag::loadFromFile(saved);
    if (!sameBag(first, second)) __builtin_trap();
    return 0;
}
