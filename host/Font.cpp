// Late-bound members of font objects.
#include "host/Font.h"

namespace corvane::host {

// Reads and writes the five fields of a font's descriptor by name, one method for each direction.
// A name that neither method knows goes on to Object's version of the same call.
Variant Font::get(std::string_view name, const Args& args) {
    if (sameName(name, "Name")) return Variant(desc_.name);
    if (sameName(name, "Size")) return Variant(desc_.size);
    if (sameName(name, "Charset")) return Variant(desc_.charset);
    if (sameName(name, "Bold")) return Variant::boolean(desc_.bold);
    if (sameName(name, "Italic")) return Variant::boolean(desc_.italic);
    return Object::get(name, args);
}

void Font::put(std::string_view name, const Variant& value) {
    if (sameName(name, "Name")) {
        desc_.name = value.toString();
    } else if (sameName(name, "Size")) {
        desc_.size = value.toDouble();
    } else if (sameName(name, "Charset")) {
        // The conversion runs before the assignment, so a value that cannot be converted and
        // throws leaves the field unchanged.
        desc_.charset = value.toInteger();
    } else if (sameName(name, "Bold")) {
        desc_.bold = value.toBool();
    } else if (sameName(name, "Italic")) {
        desc_.italic = value.toBool();
    } else {
        Object::put(name, value);
    }
}

}  // namespace corvane::host
