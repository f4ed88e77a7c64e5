// Scene dumps as JSON Lines, written by hand so that every number keeps its shortest exact form
// and the keys keep their documented order.
#include "host/SceneDump.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "host/Dates.h"
#include "host/HostError.h"

namespace corvane::host {

namespace {

// Turns a surface into text with one JSON object per line: first the surface with its size, then
// its elements in the order the surface lists them. Each object is gathered in a Line, which
// places the commas and passes keys and strings through appendString, while floating-point values
// come through shortestNumber. Fields shared by all elements are written first, then addKindFields
// adds those of the element's kind. The string and file outputs both go through writeSceneDump, so
// they hold the same text.
template <class T>
std::string shortestNumber(T v) {
    // JSON has no NaN or infinity, and to_chars would write them as bare words that a parser
    // refuses.
    if (!std::isfinite(v)) return "null";
    // std::to_chars without a format or precision gives the shortest text that reads back as
    // the same value of T, so a float is not widened into its double digits (0.1f is "0.1").
    char buf[64];
    // The buffer cannot run out: a double's longest shortest form, such as
    // -1.7976931348623157e+308, takes 24 characters, so res.ec is not looked at.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// The length of the valid UTF-8 sequence at s[i], or 0 when the byte there does not start one.
size_t utf8SequenceLength(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) return 1;
    size_t len;
    uint32_t cp;
    // C0 and C1 could only start overlong forms, so leaving them out here means the overlong test
    // below needs to cover just lengths 3 and 4.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07u;
    } else {
        return 0;
    }
    // Must come before the loop, which reads the following bytes without a bounds check of its
    // own.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
        // 0x20AC.
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not valid text.
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return 0;
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    if (cp > 0x10FFFF) return 0;
    return len;
}

// Appends s as a quoted JSON string that is valid UTF-8 whatever bytes s holds. The loop header
// has no increment, because a step can take one byte or a whole sequence.
void appendString(std::string& out, std::string_view s) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else if (size_t len = utf8SequenceLength(s, i); len > 0) {
                    out.append(s.substr(i, len));
                    i += len;
                    // Continues the for loop, not the switch, and so skips the ++i below; i
                    // already stands after the sequence.
                    continue;
                } else {
                    // One replacement for each bad byte, then scanning resumes at the next: a text
                    // ending in the cut sequence E2 82 gets two.
                    out += "\\ufffd";
                }
        }
        ++i;
    }
    out += '"';
}

// Builds one JSON object, member by member, in the order the members are added.
class Line {
public:
    Line() : text_("{") {}

    Line& key(std::string_view k) {
        // The text starts as a single brace, so a length above 1 means a member is already there
        // and needs a comma after it.
        if (text_.size() > 1) text_ += ',';
        appendString(text_, k);
        text_ += ':';
        return *this;
    }
    Line& str(std::string_view k, std::string_view v) {
        key(k);
        appendString(text_, v);
        return *this;
    }
    Line& num(std::string_view k, float v) { return raw(k, dumpNumber(v)); }
    Line& num(std::string_view k, double v) { return raw(k, dumpNumber(v)); }
    Line& integer(std::string_view k, long long v) { return raw(k, std::to_string(v)); }
    Line& boolean(std::string_view k, bool v) { return raw(k, v ? "true" : "false"); }
    Line& null(std::string_view k) { return raw(k, "null"); }
    Line& strings(std::string_view k, const std::vector<std::string>& v) {
        key(k);
        text_ += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) text_ += ',';
            appendString(text_, v[i]);
        }
        text_ += ']';
        return *this;
    }
    // The json text goes in unescaped, so it must already be a complete JSON value; only the key
    // is escaped here.
    Line& raw(std::string_view k, std::string_view json) {
        key(k);
        text_ += json;
        return *this;
    }

    // Closes the object and moves the text out, so a Line is finished after this call and must not
    // be used again.
    std::string done() {
        text_ += '}';
        return std::move(text_);
    }

private:
    std::string text_;
};

std::string fontObject(const FontDesc& f) {
    return Line()
        .str("name", f.name)
        .num("size", f.size)
        .boolean("bold", f.bold)
        .boolean("italic", f.italic)
        .integer("charset", f.charset)
        .done();
}

// Adds the members that depend on the element's kind, after the common ones. The key tip test
// comes first and returns, so such an element gets only a caption whatever its kind is.
void addKindFields(Line& line, const Element& e) {
    // A key tip is a badge with its key: how it is drawn is the control's, not the contract's.
    if (e.overlay() == Overlay::KeyTip) {
        line.str("caption", e.caption());
        return;
    }
    switch (e.kind()) {
        case ElementKind::Image:
            if (const PictureRef& p = e.picture()) {
                line.raw("picture", std::string("[")
                                        .append(std::to_string(p->width()))
                                        .append(",")
                                        .append(std::to_string(p->height()))
                                        .append("]"));
                line.str("source", p->source());
            } else {
                // Both keys are still written, so an image line has the same members with or
                // without a picture.
                line.null("picture").null("source");
            }
            line.boolean("stretch", e.stretch());
            break;
        case ElementKind::Label:
            line.str("caption", e.caption())
                .integer("fore", e.foreColor())
                .integer("backstyle", e.backStyle())
                .boolean("autosize", e.autoSize())
                .raw("font", fontObject(e.font()));
            break;
        case ElementKind::TextBox:
            line.str("text", e.text());
            break;
        case ElementKind::ComboBox:
            line.str("text", e.text()).strings("entries", e.entries());
            break;
        case ElementKind::ProgressBar:
            line.num("min", e.min()).num("max", e.max()).num("value", e.value());
            break;
        case ElementKind::DatePicker:
            line.str("value", isoDate(e.date()))
                .integer("format", e.format())
                .str("text", e.dateText());
            break;
        case ElementKind::List:
            line.strings("entries", e.entries());
            break;
    }
}

}  // namespace

std::string dumpNumber(float v) {
    return shortestNumber(v);
}
std::string dumpNumber(double v) {
    return shortestNumber(v);
}

std::string dumpString(std::string_view utf8) {
    std::string out;
    appendString(out, utf8);
    return out;
}

// Writes one element without a line break; z is supplied by the caller and is not read from the
// element.
std::string dumpElementLine(const Element& e, int z) {
    Line line;
    line.str("name", e.name());
    if (e.isArrayMember()) {
        line.integer("index", e.index());
    } else {
        // The key stays present with null, which tells an element outside an array from the array
        // member with index 0.
        line.null("index");
    }
    line.str("kind", e.overlay() == Overlay::KeyTip ? "keytip" : kindName(e.kind()))
        .integer("z", z)
        .num("left", e.left())
        .num("top", e.top())
        .num("width", e.width())
        .num("height", e.height())
        .boolean("visible", e.visible())
        .str("tag", e.tag())
        .str("tooltip", e.toolTip());
    addKindFields(line, e);
    return line.done();
}

std::string dumpSurfaceLine(const Surface& surface) {
    return Line()
        .str("surface", surface.name())
        .num("width", surface.width())
        .num("height", surface.height())
        .done();
}

// Ends every line, the last included, with a line feed. z is the position in order(), counted from
// 0, so three elements give four lines with z running from 0 to 2.
void writeSceneDump(const Surface& surface, std::ostream& out) {
    out << dumpSurfaceLine(surface) << '\n';
    const auto& order = surface.order();
    for (size_t z = 0; z < order.size(); ++z) out << dumpElementLine(*order[z], int(z)) << '\n';
}

std::string sceneDump(const Surface& surface) {
    std::ostringstream out;
    writeSceneDump(surface, out);
    return out.str();
}

void writeSceneDumpFile(const Surface& surface, const std::string& path) {
    // Binary mode keeps each line feed a single byte on Windows too, so the file's bytes match the
    // string form.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        writeSceneDump(surface, out);
        // Pushes buffered output to the file before the state is tested; a write failing only when
        // the stream is destroyed would go unreported.
        out.flush();
    }
    if (!out) {
        throw HostError(err::FileAccess, "Cannot write the scene dump to " + path);
    }
}

}  // namespace corvane::host
