// A value of the form language: Empty, Boolean, Integer, Long, Single, Double, String, Date or an
// object reference, with that language's conversions (half-to-even rounding, overflow, type
// mismatch).
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace corvane::host {

class Object;
using ObjectRef = std::shared_ptr<Object>;

// 16-bit flag: true is -1, false is 0.
using Flag = int16_t;
inline constexpr Flag True = -1;
inline constexpr Flag False = 0;
inline constexpr Flag toFlag(bool b) {
    return b ? True : False;
}

// A date as a day count since 1899-12-30; the fraction is the time of day.
struct DateValue {
    double serial = 0;
    bool operator==(const DateValue&) const = default;
};

enum class VarType { Empty, Boolean, Integer, Long, Single, Double, String, Date, Object };

// Rounds to the nearest integer, a value exactly halfway to the even neighbour.
double roundHalfEven(double v);

class Variant {
public:
    Variant() = default;
    static Variant boolean(bool b);
    static Variant flag(Flag f) { return boolean(f != 0); }
    Variant(int16_t v) : value_(v) {}
    Variant(int32_t v) : value_(v) {}
    Variant(float v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(std::string v) : value_(std::move(v)) {}
    Variant(const char* v) : value_(std::string(v)) {}
    Variant(DateValue v) : value_(v) {}
    Variant(ObjectRef v) : value_(std::move(v)) {}
    // A typed object reference (a picture, a font) converts to a plain object reference.
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Variant(std::shared_ptr<T> v) : value_(ObjectRef(std::move(v))) {}
    static Variant nothing() { return Variant(ObjectRef()); }

    VarType type() const;
    bool isEmpty() const { return type() == VarType::Empty; }
    bool isObject() const { return type() == VarType::Object; }
    bool isNothing() const;  // an object reference that refers to nothing
    bool isNumeric() const;  // Boolean, Integer, Long, Single, Double or Date
    bool isString() const { return type() == VarType::String; }
    const char* typeName() const;

    // Conversions; each throws HostError 13 on a value that cannot convert and 6 on one outside
    // the target's range. Empty converts to 0, "" and false.
    int16_t toInteger() const;
    int32_t toLong() const;
    // An infinite or undefined value stays one: a Single can hold it, and a saved one reads back.
    float toSingle() const;
    // A Single for a size or a position: as toSingle, and error 6 for an infinite or undefined
    // value as well.
    float toFiniteSingle() const;
    double toDouble() const;
    bool toBool() const;
    Flag toFlag() const { return host::toFlag(toBool()); }
    std::string toString() const;
    DateValue toDate() const;
    // The object reference; Empty and non-objects throw 13, nothing stays nothing. The
    // reference is the variant's own, valid while the variant is: a late-bound chain of calls
    // passes it on without counting a reference up and down at every link.
    const ObjectRef& toObject() const;
    // The object reference, throwing 91 when it refers to nothing.
    const ObjectRef& requireObject() const;
    template <class T>
    std::shared_ptr<T> as() const& {
        const ObjectRef* o = std::get_if<ObjectRef>(&value_);
        return o ? std::dynamic_pointer_cast<T>(*o) : nullptr;
    }
    // From a variant about to go, the reference is moved out rather than copied.
    template <class T>
    std::shared_ptr<T> as() && {
        ObjectRef* o = std::get_if<ObjectRef>(&value_);
        return o ? std::dynamic_pointer_cast<T>(std::move(*o)) : nullptr;
    }

    // Same type and same value (objects by identity).
    bool operator==(const Variant& o) const;

private:
    struct Bool {
        Flag v;
        bool operator==(const Bool&) const = default;
    };
    using Storage = std::variant<std::monostate, Bool, int16_t, int32_t, float, double, std::string,
                                 DateValue, ObjectRef>;
    Storage value_;
};

// Raises error 6 (overflow); out of line, so that the checks that call it stay small.
[[noreturn]] void raiseOverflow();

// A size or a position in twips as given to a setter: error 6 when it is infinite or not a
// number, as no form, surface or element can lie there; else the value itself. Inline, as the
// element setters call it on every change.
inline float requireFinite(float v) {
    if (!std::isfinite(v)) [[unlikely]]
        raiseOverflow();
    return v;
}

// Parses a number the way the form language's numeric conversion does: optional blanks, sign,
// digits with an optional decimal point and exponent, or the "&H" (hex) and "&O" (octal) forms.
// Returns false when the text is not a number.
bool parseNumber(std::string_view text, double& out);

}  // namespace corvane::host
