// The property bag: typed storage, the equal-to-default rule and the JSON document.
//
// Sections: comparing and copying values; base64; writing JSON; reading JSON; files.
#include "host/PropertyBag.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "host/Font.h"
#include "host/HostError.h"
#include "host/Picture.h"
#include "host/PngCodec.h"
#include "host/TempFiles.h"

namespace corvane::host {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSource = "PropertyBag";
constexpr int kFormatVersion = 1;

// ---- Comparing and copying values ---------------------------------------------------------

bool isPlainNumber(VarType t) {
    return t == VarType::Boolean || t == VarType::Integer || t == VarType::Long ||
           t == VarType::Single || t == VarType::Double;
}

bool samePicture(const Picture& a, const Picture& b) {
    return a.width() == b.width() && a.height() == b.height() && a.pixels() == b.pixels();
}

bool sameValue(const Variant& a, const Variant& b) {
    if (isPlainNumber(a.type()) && isPlainNumber(b.type())) return a.toDouble() == b.toDouble();
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case VarType::Empty:
            return true;
        case VarType::String:
            return a.toString() == b.toString();
        case VarType::Date:
            return a.toDate() == b.toDate();
        case VarType::Object: {
            const ObjectRef x = a.toObject(), y = b.toObject();
            if (x == y) return true;
            if (!x || !y) return false;
            if (auto fx = a.as<Font>(), fy = b.as<Font>(); fx && fy) {
                return fx->desc() == fy->desc();
            }
            if (auto px = a.as<Picture>(), py = b.as<Picture>(); px && py) {
                return samePicture(*px, *py);
            }
            return false;
        }
        default:
            return false;
    }
}

// What the bag keeps of a value: fonts as a private copy, since a font object can change
// after it was written; pictures are immutable and kept as they are.
Variant storedForm(const Variant& value) {
    if (!value.isObject() || value.isNothing()) return value;
    if (auto font = value.as<Font>()) return Variant(std::make_shared<Font>(font->desc()));
    if (value.as<Picture>()) return value;
    throw HostError(err::TypeMismatch,
                    "Type mismatch: a property bag cannot store an object of type " +
                        value.toObject()->typeName(),
                    kSource);
}

// ---- Base64 -------------------------------------------------------------------------------

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (n > 1) v |= uint32_t(bytes[i + 1]) << 8;
        if (n > 2) v |= uint32_t(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict: whole groups of four, padding only at the end.
bool base64Decode(std::string_view text, std::vector<uint8_t>& out) {
    if (text.size() % 4 != 0) return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int d[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + size_t(k)];
            if (c == '=' && last && k >= 2) {
                d[k] = 0;
                ++pad;
            } else if (pad > 0 || (d[k] = base64Digit(c)) < 0) {
                return false;
            }
        }
        const uint32_t v =
            uint32_t(d[0]) << 18 | uint32_t(d[1]) << 12 | uint32_t(d[2]) << 6 | uint32_t(d[3]);
        out.push_back(uint8_t(v >> 16));
        if (pad < 2) out.push_back(uint8_t(v >> 8));
        if (pad < 1) out.push_back(uint8_t(v));
    }
    return true;
}

// ---- Writing JSON -------------------------------------------------------------------------

// JSON has no NaN or infinities, so those are written as text.
Json realToJson(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
}

// A single as the shortest decimal that reads back as the same single, so that 0.1f is
// written 0.1 rather than as the double it widens to.
double shortestSingle(float v) {
    if (!std::isfinite(v)) return double(v);
    char buffer[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, double(v));
        const double d = std::strtod(buffer, nullptr);
        if (float(d) == v) return d;
    }
    return double(v);
}

Json fontToJson(const FontDesc& f) {
    Json j;
    j["name"] = f.name;
    j["size"] = f.size;
    j["charset"] = f.charset;
    j["bold"] = f.bold;
    j["italic"] = f.italic;
    return j;
}

Json pictureToJson(const Picture& p) {
    Json j;
    j["width"] = p.width();
    j["height"] = p.height();
    j["source"] = p.source();
    j["png"] = p.width() > 0 && p.height() > 0 ? base64Encode(encodePng(p)) : std::string();
    return j;
}

Json valueToJson(const Variant& v) {
    Json j = Json::object();
    switch (v.type()) {
        case VarType::Empty:
            j["empty"] = nullptr;
            break;
        case VarType::Boolean:
            j["boolean"] = v.toBool();
            break;
        case VarType::Integer:
            j["integer"] = v.toInteger();
            break;
        case VarType::Long:
            j["long"] = v.toLong();
            break;
        case VarType::Single:
            j["single"] = realToJson(shortestSingle(v.toSingle()));
            break;
        case VarType::Double:
            j["double"] = realToJson(v.toDouble());
            break;
        case VarType::String:
            j["string"] = v.toString();
            break;
        case VarType::Date:
            j["date"] = realToJson(v.toDate().serial);
            break;
        case VarType::Object:
            if (v.isNothing())
                j["nothing"] = nullptr;
            else if (auto font = v.as<Font>())
                j["font"] = fontToJson(font->desc());
            else if (auto picture = v.as<Picture>())
                j["picture"] = pictureToJson(*picture);
            break;
    }
    return j;
}

// ---- Reading JSON -------------------------------------------------------------------------

// A saved bag nests four levels (document, properties, value, font or picture); deeper input is
// refused before it is built, since the JSON values copy and compare their members recursively.
constexpr size_t MaxDepth = 64;

// The position, counted from 1 as the parser counts, of the first bracket that opens a level
// beyond MaxDepth, or 0. The scan knows strings and their escapes and nothing else: up to the
// first fault the parser finds, it sees the same brackets the parser does.
size_t tooDeepAt(std::string_view text) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxDepth) return i + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return 0;
}

// The library's message without its "[json.exception.parse_error.N] " tag, and cut short at a
// character's start, since it quotes the text read last, which can be most of the file.
std::string libraryReason(std::string message) {
    constexpr size_t MaxReason = 200;
    if (size_t tag = message.find("] "); tag != std::string::npos) message.erase(0, tag + 2);
    if (message.size() > MaxReason) {
        size_t cut = MaxReason;
        while (cut > 0 && (uint8_t(message[cut]) & 0xC0) == 0x80) --cut;
        message.resize(cut);
        message += "...";
    }
    return message;
}

// Builds the document from the parser's events. Every fault the parser finds, a number beyond
// a double's range as well as a syntax error, then comes with its byte position, where parsing
// straight into a value would raise some of them as exceptions that carry none.
class DocumentBuilder {
public:
    bool null() { return add(nullptr); }
    bool boolean(bool v) { return add(v); }
    bool number_integer(Json::number_integer_t v) { return add(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return add(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return add(v); }
    bool string(Json::string_t& v) { return add(std::move(v)); }
    bool binary(Json::binary_t& v) { return add(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(Json::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string&, const Json::exception& e) {
        errorPosition_ = position;
        errorText_ = e.what();
        return false;
    }

    size_t errorPosition() const { return errorPosition_; }
    const std::string& errorText() const { return errorText_; }
    Json take() { return std::move(root_); }

private:
    // Where the next value goes: the root, the end of the open array or the last key of the
    // open object. An open container is the last member of its own container, which gains no
    // member while it is open, so the pointers on the stack stay valid.
    Json* place(Json&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        Json& slot = parent[key_];
        slot = std::move(value);
        return &slot;
    }
    bool add(Json value) {
        place(std::move(value));
        return true;
    }
    bool open(Json container) {
        open_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    Json root_;
    std::vector<Json*> open_;
    Json::string_t key_;
    size_t errorPosition_ = 0;
    std::string errorText_;
};

// Versions are whole numbers; one beyond 64 bits is no older version either.
bool readableVersion(const Json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(kFormatVersion);
    return v.is_number_integer() && v.get<int64_t>() <= kFormatVersion;
}

// Every fault of a document becomes error 321 naming where the document came from.
class Reader {
public:
    explicit Reader(std::string_view origin) : origin_(origin) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw HostError(err::BadFileFormat, "Invalid file format: '" + origin_ + "' " + what,
                        kSource);
    }
    [[noreturn]] void failKey(const std::string& key, const std::string& what) const {
        fail("property '" + key + "' " + what);
    }

    Json parse(std::string_view text) const {
        if (const size_t at = tooDeepAt(text)) {
            fail("is malformed at byte " + std::to_string(at) + " (values nested deeper than " +
                 std::to_string(MaxDepth) + " levels)");
        }
        DocumentBuilder builder;
        if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
            fail("is malformed at byte " + std::to_string(builder.errorPosition()) + " (" +
                 libraryReason(builder.errorText()) + ")");
        }
        return builder.take();
    }

    int64_t integer(const std::string& key, const Json& j, int64_t lo, int64_t hi,
                    const char* what) const {
        bool ok = false;
        int64_t v = 0;
        if (j.is_number_unsigned()) {
            const uint64_t u = j.get<uint64_t>();
            ok = u <= uint64_t(hi);
            v = ok ? int64_t(u) : 0;
        } else if (j.is_number_integer()) {
            v = j.get<int64_t>();
            ok = v >= lo && v <= hi;
        }
        if (!ok) failKey(key, std::string("does not hold ") + what);
        return v;
    }

    double real(const std::string& key, const Json& j, double limit, const char* what) const {
        if (j.is_number()) {
            const double d = j.get<double>();
            if (std::fabs(d) <= limit) return d;
        } else if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
            if (s == "Infinity") return std::numeric_limits<double>::infinity();
            if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
        }
        failKey(key, std::string("does not hold ") + what);
    }

    Variant font(const std::string& key, const Json& j) const {
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string() ||
            !j.contains("size") || !j["size"].is_number()) {
            failKey(key, "is a font without a name and a size");
        }
        FontDesc d;
        d.name = j["name"].get<std::string>();
        d.size = j["size"].get<double>();
        if (j.contains("charset")) {
            d.charset = int16_t(integer(key, j["charset"], INT16_MIN, INT16_MAX, "a charset"));
        }
        for (auto [field, target] : {std::pair{"bold", &d.bold}, std::pair{"italic", &d.italic}}) {
            if (!j.contains(field)) continue;
            if (!j[field].is_boolean())
                failKey(key, std::string("has a font ") + field + " that is no flag");
            *target = j[field].get<bool>();
        }
        return Variant(std::make_shared<Font>(d));
    }

    Variant picture(const std::string& key, const Json& j) const {
        if (!j.is_object() || !j.contains("png") || !j["png"].is_string()) {
            failKey(key, "is a picture without PNG data");
        }
        const int64_t w =
            j.contains("width") ? integer(key, j["width"], 0, INT32_MAX, "a width") : -1;
        const int64_t h =
            j.contains("height") ? integer(key, j["height"], 0, INT32_MAX, "a height") : -1;
        std::string source;
        if (j.contains("source")) {
            if (!j["source"].is_string()) failKey(key, "has a picture source that is no text");
            source = j["source"].get<std::string>();
        }
        std::vector<uint8_t> png;
        if (!base64Decode(j["png"].get_ref<const std::string&>(), png)) {
            failKey(key, "holds PNG data that is not base64");
        }
        if (png.empty()) {
            if (w > 0 || h > 0) failKey(key, "is a picture with a size but no PNG data");
            return Variant(std::make_shared<Picture>(0, 0, std::vector<uint32_t>{}, source));
        }
        std::shared_ptr<Picture> p;
        try {
            p = decodePng(png, source);
        } catch (const HostError& e) {
            failKey(key, "holds a picture that cannot be read: " + e.description());
        }
        if ((w >= 0 && w != p->width()) || (h >= 0 && h != p->height())) {
            failKey(key, "is said to be " + std::to_string(w) + " x " + std::to_string(h) +
                             " pixels but its PNG data is " + std::to_string(p->width()) + " x " +
                             std::to_string(p->height()));
        }
        return Variant(p);
    }

    Variant value(const std::string& key, const Json& j) const {
        if (!j.is_object() || j.size() != 1) {
            failKey(key, "is not an object naming one type");
        }
        const std::string& tag = j.begin().key();
        const Json& v = j.begin().value();
        if (tag == "empty" || tag == "nothing") {
            if (!v.is_null()) failKey(key, "has a value after '" + tag + "'");
            return tag == "empty" ? Variant() : Variant::nothing();
        }
        if (tag == "boolean") {
            if (!v.is_boolean()) failKey(key, "does not hold a flag");
            return Variant::boolean(v.get<bool>());
        }
        if (tag == "integer")
            return Variant(int16_t(integer(key, v, INT16_MIN, INT16_MAX, "a 16-bit integer")));
        if (tag == "long")
            return Variant(int32_t(integer(key, v, INT32_MIN, INT32_MAX, "a 32-bit integer")));
        if (tag == "single")
            return Variant(float(real(key, v, FLT_MAX, "a single-precision number")));
        if (tag == "double") return Variant(real(key, v, DBL_MAX, "a number"));
        if (tag == "date") return Variant(DateValue{real(key, v, DBL_MAX, "a date serial")});
        if (tag == "string") {
            if (!v.is_string()) failKey(key, "does not hold a text");
            return Variant(v.get<std::string>());
        }
        if (tag == "font") return font(key, v);
        if (tag == "picture") return picture(key, v);
        failKey(key, "has the unknown type '" + tag + "'");
    }

private:
    std::string origin_;
};

}  // namespace

const PropertyBag::Entry* PropertyBag::find(std::string_view key) const {
    for (const Entry& e : entries_) {
        if (sameName(e.key, key)) return &e;
    }
    return nullptr;
}

Variant PropertyBag::read(std::string_view key, const Variant& defaultValue) const {
    const Entry* e = find(key);
    if (!e) return defaultValue;
    if (auto font = e->value.as<Font>()) return Variant(std::make_shared<Font>(font->desc()));
    return e->value;
}

void PropertyBag::write(std::string_view key, const Variant& value) {
    Variant stored = storedForm(value);
    for (Entry& e : entries_) {
        if (sameName(e.key, key)) {
            e.value = std::move(stored);
            return;
        }
    }
    entries_.push_back({std::string(key), std::move(stored)});
}

void PropertyBag::write(std::string_view key, const Variant& value, const Variant& defaultValue) {
    if (sameValue(value, defaultValue)) {
        remove(key);
    } else {
        write(key, value);
    }
}

bool PropertyBag::contains(std::string_view key) const {
    return find(key) != nullptr;
}

void PropertyBag::remove(std::string_view key) {
    std::erase_if(entries_, [&](const Entry& e) { return sameName(e.key, key); });
}

std::vector<std::string> PropertyBag::keys() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) out.push_back(e.key);
    return out;
}

std::string PropertyBag::toJson() const {
    Json doc;
    doc["format"] = "corvane property bag";
    doc["version"] = kFormatVersion;
    Json properties = Json::object();
    for (const Entry& e : entries_) properties[e.key] = valueToJson(e.value);
    doc["properties"] = std::move(properties);
    try {
        return doc.dump(2);
    } catch (const Json::type_error& e) {
        throw HostError(err::InvalidPropertyValue,
                        std::string("Invalid property value: a text in the property bag is not "
                                    "valid UTF-8 (") +
                            e.what() + ")",
                        kSource);
    }
}

PropertyBag PropertyBag::fromJson(std::string_view text, std::string_view origin) {
    const Reader reader(origin);
    // The reader checks every value before it asks the JSON library for it; should the library
    // raise all the same, that too is a document this library cannot read.
    try {
        const Json doc = reader.parse(text);
        if (!doc.is_object() || !doc.contains("properties") || !doc["properties"].is_object()) {
            reader.fail("is not a property bag: it has no \"properties\" object");
        }
        if (doc.contains("version") && !readableVersion(doc["version"])) {
            reader.fail("has a version this library does not read");
        }
        PropertyBag bag;
        for (const auto& [key, value] : doc["properties"].items()) {
            bag.write(key, reader.value(key, value));
        }
        return bag;
    } catch (const Json::exception& e) {
        reader.fail("cannot be read (" + libraryReason(e.what()) + ")");
    }
}

void PropertyBag::saveToFile(const std::string& path) const {
    // Saving over a bag keeps its permissions; a new one gets those of any new document.
    replaceFileAtomically(path, toJson() + "\n");
}

PropertyBag PropertyBag::loadFromFile(const std::string& path) {
    return fromJson(readTextFile(path), path);
}

}  // namespace corvane::host
