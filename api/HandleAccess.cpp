// Public values to host variants and back; objects travel as opaque handles.
#include "api/HandleAccess.h"

#include <type_traits>

namespace corvane {

// The handle shares ownership, so the object lives on while a caller holds the handle, even after
// the Control is gone.
Handle HandleAccess::wrap(host::ObjectRef object) {
    Handle h;
    h.object_ = std::move(object);
    return h;
}

host::ObjectRef HandleAccess::unwrap(const Handle& handle) {
    // The cast is not checked at run time; it relies on object_ having been filled from a
    // host::ObjectRef, as wrap() does. A handle with no object gives a null reference.
    return std::static_pointer_cast<host::Object>(handle.object_);
}

host::Variant toVariant(const Value& value) {
    return std::visit(
        [](const auto& v) -> host::Variant {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return host::Variant();
            } else if constexpr (std::is_same_v<T, bool>) {
                // bool converts implicitly to the number types, so it is made by name to stay a
                // Boolean.
                return host::Variant::boolean(v);
            } else if constexpr (std::is_same_v<T, Date>) {
                return host::Variant(host::DateValue{v.serial});
            } else if constexpr (std::is_same_v<T, Handle>) {
                return host::Variant(HandleAccess::unwrap(v));
            } else {
                // Takes the remaining alternatives as they are; one added to Value compiles here
                // only if host::Variant can be built from it.
                return host::Variant(v);
            }
        },
        value);
}

Value toValue(const host::Variant& variant) {
    switch (variant.type()) {
        case host::VarType::Empty:
            return std::monostate{};
        case host::VarType::Boolean:
            return variant.toBool();
        case host::VarType::Integer:
            return variant.toInteger();
        case host::VarType::Long:
            return variant.toLong();
        case host::VarType::Single:
            return variant.toSingle();
        case host::VarType::Double:
            return variant.toDouble();
        case host::VarType::String:
            return variant.toString();
        case host::VarType::Date:
            return Date{variant.toDate().serial};
        case host::VarType::Object:
            return HandleAccess::wrap(variant.toObject());
    }
    // Reached only for a type without a case above, which then reads as empty.
    return std::monostate{};
}

}  // namespace corvane
