// Converts between the public API's values and the host layer's: the library's side of
// corvane/Value.h.
#pragma once

#include "corvane/Value.h"
#include "host/Variant.h"

namespace corvane {

struct HandleAccess {
    static Handle wrap(host::ObjectRef object);
    static host::ObjectRef unwrap(const Handle& handle);
};

host::Variant toVariant(const Value& value);
Value toValue(const host::Variant& variant);

}  // namespace corvane
