// The values that cross the public C++ API: the form language's types as plain C++ values, and
// opaque handles to the host's objects (pictures, fonts, the form).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "corvane/Export.h"

namespace corvane {

// A date as a day count since 1899-12-30; the fraction is the time of day.
struct Date {
    double serial = 0;
    bool operator==(const Date&) const = default;
};

// A reference to one of the host's objects, as a member returned it; passing it back passes the
// same object. Two handles are equal when they refer to the same object.
class Handle {
public:
    Handle() = default;
    bool isNull() const { return !object_; }
    bool operator==(const Handle& o) const { return object_ == o.object_; }

private:
    friend struct HandleAccess;
    std::shared_ptr<void> object_;
};

// Empty (std::monostate), Boolean, Integer (16-bit), Long (32-bit), Single, Double, String
// (UTF-8), Date or an object. The type matters as it does to the controls: a picture argument
// that is a position in the image list must be an Integer (std::int16_t), not a Long.
using Value = std::variant<std::monostate, bool, std::int16_t, std::int32_t, float, double,
                           std::string, Date, Handle>;

// The value as the form language writes it as text: numbers plain, "True"/"False", "" for Empty.
// Throws corvane::Error 13 for an object.
CORVANE_EXPORT std::string toText(const Value& value);

}  // namespace corvane
