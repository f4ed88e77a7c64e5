// Literal text of values, and the event and notice lines.
#include "host/ValueLiteral.h"

#include "host/Dates.h"
#include "host/Font.h"
#include "host/Picture.h"
#include "host/QuotedString.h"

namespace corvane::host {

namespace {

// The object must not be null: the last line calls through it unchecked, and valueLiteral deals
// with null before coming here. Fonts and pictures are found by cast; whatever is neither shows
// only its type name.
std::string describeObject(const ObjectRef& object) {
    if (auto font = std::dynamic_pointer_cast<Font>(object)) {
        // The size goes through Variant so that it prints in the shortest form, 8.25, where
        // std::to_string would give 8.250000.
        return "[Font " + quoteString(font->desc().name) + " " +
               Variant(font->desc().size).toString() + "]";
    }
    if (auto picture = std::dynamic_pointer_cast<Picture>(object)) {
        return "[Picture " + std::to_string(picture->width()) + "x" +
               std::to_string(picture->height()) + " " + quoteString(picture->source()) + "]";
    }
    return std::string("[").append(object->typeName()).append("]");
}

}  // namespace

std::string valueLiteral(const Variant& value) {
    switch (value.type()) {
        case VarType::Empty:
            return "Empty";
        case VarType::String:
            return quoteString(value.toString());
        case VarType::Date:
            return std::string("#").append(isoDate(value.toDate())).append("#");
        // Variant::toString raises a type mismatch for an object, even for Nothing, so objects
        // must not reach the default below.
        case VarType::Object: {
            const ObjectRef object = value.toObject();
            return object ? describeObject(object) : "Nothing";
        }
        // Booleans print as True and False, numbers in their shortest round-trip text.
        default:
            return value.toString();
    }
}

std::string eventLine(std::string_view name, const Args& args) {
    std::string out = "event " + std::string(name);
    // Each argument brings its own leading space, so an event without arguments ends right after
    // its name.
    for (const Variant& a : args) out.append(" ").append(valueLiteral(a));
    return out;
}

std::string noticeLine(std::string_view key) {
    return "notice " + quoteString(key);
}

}  // namespace corvane::host
