// Literal text of values and the runner's output lines.
#include "tools/corvane/ValueFormat.h"

#include "host/Dates.h"
#include "host/Font.h"
#include "host/Picture.h"

namespace corvane::cli {
namespace {

std::string describeObject(const host::ObjectRef& object) {
    if (auto font = std::dynamic_pointer_cast<host::Font>(object)) {
        return "[Font " + quoteString(font->desc().name) + " " +
               host::Variant(font->desc().size).toString() + "]";
    }
    if (auto picture = std::dynamic_pointer_cast<host::Picture>(object)) {
        return "[Picture " + std::to_string(picture->width()) + "x" +
               std::to_string(picture->height()) + " " + quoteString(picture->source()) + "]";
    }
    return std::string("[").append(object->typeName()).append("]");
}

}  // namespace

std::string formatValue(const host::Variant& value) {
    using host::VarType;
    switch (value.type()) {
        case VarType::Empty:
            return "Empty";
        case VarType::String:
            return quoteString(value.toString());
        case VarType::Date:
            return std::string("#").append(host::isoDate(value.toDate())).append("#");
        case VarType::Object: {
            const host::ObjectRef object = value.toObject();
            return object ? describeObject(object) : "Nothing";
        }
        // Booleans print as True and False, numbers in their shortest round-trip text.
        default:
            return value.toString();
    }
}

std::string eventLine(std::string_view name, const host::Args& args) {
    std::string out = "event " + std::string(name);
    for (const host::Variant& a : args) out.append(" ").append(formatValue(a));
    return out;
}

std::string noticeLine(std::string_view key) {
    return "notice " + quoteString(key);
}

std::string valueLine(const host::Variant& value) {
    return "= " + formatValue(value);
}

std::string errorLine(int number, std::string_view description, std::string_view source) {
    return "error " + std::to_string(number) + " " + quoteString(description) + " " +
           quoteString(source);
}

}  // namespace corvane::cli
