// Conversions of form-language values.
#include "host/Variant.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "host/Dates.h"
#include "host/HostError.h"
#include "host/Object.h"

namespace corvane::host {
namespace {

[[noreturn]] void mismatch() {
    throw HostError(err::TypeMismatch);
}
[[noreturn]] void overflow() {
    throw HostError(err::Overflow);
}

// The range is checked after rounding: for int16_t, 32767.4 gives 32767, 32767.5 becomes 32768 and
// overflows, and -32768.5 goes to the even -32768 and still fits. Infinities fail the range check.
template <class T>
T toIntegral(double v) {
    // NaN compares false with both limits and would slip through to the cast, whose result is
    // undefined for it.
    if (std::isnan(v)) overflow();
    double r = roundHalfEven(v);
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max())) {
        overflow();
    }
    return static_cast<T>(r);
}

// The shortest text that reads back as the same double, as the form language prints numbers.
std::string formatNumber(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    // Whole numbers are printed here because the loop below would settle for 1e+02 as the text of
    // 100, which reads back equal. From 1e15 on the loop decides, so 1e15 prints as 1e+15.
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[40];
    // Seventeen significant digits tell any two doubles apart, so the last try succeeds if no
    // shorter one did; 0.1 already stops at the first.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

// Works like formatNumber, but the text has to read back as the same float, for which nine digits
// are enough. Tested as a double, 0.1f would print as 0.10000000149011612 instead of 0.1.
std::string formatSingle(float v) {
    char buf[40];
    if (v == std::floor(v) && std::fabs(v) < 1e7f) {
        std::snprintf(buf, sizeof buf, "%.0f", double(v));
        return buf;
    }
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, double(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

// A date as text: the day in ISO form, and the time of day when there is one.
std::string dateText(DateValue d) {
    std::string text = isoDate(d);
    // The part of the serial after the whole day: 0.75 gives 64800 seconds, written as 18:00:00. A
    // whole serial gets no time at all.
    const double fraction = d.serial - std::floor(d.serial);
    if (fraction > 0) {
        const int seconds = int(std::lround(fraction * 86400.0));
        char buf[48];
        std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
        text += buf;
    }
    return text;
}

}  // namespace

double roundHalfEven(double v) {
    // The default floating-point rounding mode rounds halfway cases to the even neighbour.
    return std::nearbyint(v);
}

// Takes the whole text or nothing: blanks around the number are skipped, and any other leftover
// character makes it fail. On failure out is left unset, so callers must test the result before
// using it. Empty or blank text is not a number.
bool parseNumber(std::string_view text, double& out) {
    size_t i = 0, n = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (i < n && blank(text[i])) ++i;
    while (n > i && blank(text[n - 1])) --n;
    if (i == n) return false;
    std::string_view t = text.substr(i, n - i);
    if (t.size() >= 2 && t[0] == '&' &&
        (t[1] == 'H' || t[1] == 'h' || t[1] == 'O' || t[1] == 'o')) {
        const int base = (t[1] == 'H' || t[1] == 'h') ? 16 : 8;
        if (t.size() == 2) return false;
        uint64_t acc = 0;
        char suffix = 0;  // '%' forces 16 bits, '&' 32 bits
        for (size_t k = 2; k < t.size(); ++k) {
            char c = t[k];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else if (k == t.size() - 1 && k > 2 && (c == '&' || c == '%')) {
                suffix = c;
                break;
            } else
                return false;
            if (d >= base) return false;
            acc = acc * uint64_t(base) + uint64_t(d);
            // Checking after every digit keeps acc far below the 64-bit limit, so it cannot wrap
            // however long the literal is.
            if (acc > 0xFFFFFFFFull) return false;
        }
        // A hex or octal literal is a 16-bit Integer when its value fits 16 bits unsigned (so
        // &HFFFF is -1), else a 32-bit Long; the suffixes force the width.
        if (suffix == '%' && acc > 0xFFFF) return false;
        // &H8000 gives -32768, while &H8000& gives 32768; &H10000 is too wide for 16 bits and
        // gives 65536.
        if (suffix != '&' && acc <= 0xFFFF) {
            out = double(int16_t(uint16_t(acc)));
        } else {
            out = double(int32_t(uint32_t(acc)));
        }
        return true;
    }
    // The form is checked by hand because strtod alone would also take inf, nan and 0x10, and
    // would stop quietly at the x of 12x. Digits may stand on either side of the point, so 5. and
    // .5 pass, but a lone point does not.
    size_t k = 0;
    if (t[k] == '+' || t[k] == '-') ++k;
    bool digits = false;
    while (k < t.size() && t[k] >= '0' && t[k] <= '9') {
        ++k;
        digits = true;
    }
    if (k < t.size() && t[k] == '.') {
        ++k;
        while (k < t.size() && t[k] >= '0' && t[k] <= '9') {
            ++k;
            digits = true;
        }
    }
    if (!digits) return false;
    if (k < t.size() && (t[k] == 'e' || t[k] == 'E')) {
        size_t e = k + 1;
        if (e < t.size() && (t[e] == '+' || t[e] == '-')) ++e;
        bool expDigits = false;
        while (e < t.size() && t[e] >= '0' && t[e] <= '9') {
            ++e;
            expDigits = true;
        }
        if (!expDigits) return false;
        k = e;
    }
    if (k != t.size()) return false;
    // The view need not end in a null character, which strtod relies on, hence the copy.
    out = std::strtod(std::string(t).c_str(), nullptr);
    return true;
}

Variant Variant::boolean(bool b) {
    Variant v;
    v.value_ = Bool{b ? True : False};
    return v;
}

// The enumerators of VarType must stay in the order of the alternatives in value_; the name table
// in typeName follows the same order.
VarType Variant::type() const {
    return static_cast<VarType>(value_.index());
}

bool Variant::isNothing() const {
    auto* o = std::get_if<ObjectRef>(&value_);
    return o && !*o;
}

bool Variant::isNumeric() const {
    switch (type()) {
        case VarType::Boolean:
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Date:
            return true;
        default:
            return false;
    }
}

const char* Variant::typeName() const {
    static const char* names[] = {"Empty",  "Boolean", "Integer", "Long",  "Single",
                                  "Double", "String",  "Date",    "Object"};
    // Nothing is held as a null object reference, so without this test it would be reported as
    // Object.
    if (isNothing()) return "Nothing";
    return names[value_.index()];
}

// The common route of the numeric conversions: toInteger, toLong, toSingle, toBool and toDate fall
// back on it, so a string that parseNumber refuses is a type mismatch in those too.
double Variant::toDouble() const {
    switch (type()) {
        case VarType::Empty:
            return 0;
        case VarType::Boolean:
            return std::get<Bool>(value_).v;
        case VarType::Integer:
            return std::get<int16_t>(value_);
        case VarType::Long:
            return std::get<int32_t>(value_);
        case VarType::Single:
            return std::get<float>(value_);
        case VarType::Double:
            return std::get<double>(value_);
        case VarType::Date:
            return std::get<DateValue>(value_).serial;
        case VarType::String: {
            double d;
            if (!parseNumber(std::get<std::string>(value_), d)) mismatch();
            return d;
        }
        case VarType::Object:
            mismatch();
    }
    mismatch();
}

// A value already of the type, or an Integer widened to a Long, is taken as it is: the way
// through a double gives the same number.
int16_t Variant::toInteger() const {
    if (const int16_t* i = std::get_if<int16_t>(&value_)) return *i;
    return toIntegral<int16_t>(toDouble());
}

int32_t Variant::toLong() const {
    if (const int32_t* l = std::get_if<int32_t>(&value_)) return *l;
    if (const int16_t* i = std::get_if<int16_t>(&value_)) return *i;
    return toIntegral<int32_t>(toDouble());
}

float Variant::toSingle() const {
    double d = toDouble();
    // Only finite values too large for a float overflow; infinities and NaN pass through, which is
    // why toFiniteSingle adds its own check.
    if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max())) overflow();
    return static_cast<float>(d);
}

float Variant::toFiniteSingle() const {
    return requireFinite(toSingle());
}

void raiseOverflow() {
    overflow();
}

bool Variant::toBool() const {
    if (type() == VarType::String) {
        const std::string& s = std::get<std::string>(value_);
        if (sameName(s, "True")) return true;
        if (sameName(s, "False")) return false;
    }
    // Other strings must be numbers: "0" is false, "2" is true, and "yes" raises a type mismatch.
    return toDouble() != 0;
}

std::string Variant::toString() const {
    switch (type()) {
        case VarType::Empty:
            return {};
        case VarType::Boolean:
            return std::get<Bool>(value_).v ? "True" : "False";
        case VarType::Integer:
            return std::to_string(std::get<int16_t>(value_));
        case VarType::Long:
            return std::to_string(std::get<int32_t>(value_));
        case VarType::Single:
            return formatSingle(std::get<float>(value_));
        case VarType::Double:
            return formatNumber(std::get<double>(value_));
        case VarType::String:
            return std::get<std::string>(value_);
        case VarType::Date:
            return dateText(std::get<DateValue>(value_));
        case VarType::Object:
            mismatch();
    }
    mismatch();
}

// A number becomes the date's serial unrounded, so a fraction survives as time of day. Strings are
// read as numbers, not as calendar text: "1.5" works, "2024-01-15" is a mismatch.
DateValue Variant::toDate() const {
    if (type() == VarType::Date) return std::get<DateValue>(value_);
    return DateValue{toDouble()};
}

// The reference points into this Variant and must not be used after the value is changed or
// destroyed. Nothing comes back as a null reference without an error; Empty is a mismatch.
const ObjectRef& Variant::toObject() const {
    if (auto* o = std::get_if<ObjectRef>(&value_)) return *o;
    mismatch();
}

// For callers about to use the object: Nothing raises ObjectNotSet here, while a value that is no
// object has already failed in toObject.
const ObjectRef& Variant::requireObject() const {
    const ObjectRef& o = toObject();
    if (!o) throw HostError(err::ObjectNotSet);
    return o;
}

// Compares type before value, with no conversion: an Integer 1 and a Long 1 are unequal. Object
// references are equal when they point to the same object.
bool Variant::operator==(const Variant& o) const {
    return value_ == o.value_;
}

}  // namespace corvane::host
