// An automation value the client owns (a VARIANT cleared when it goes), the values the client
// passes, and their text for comparisons and failure messages.
#pragma once

#include <oaidl.h>

#include <string>
#include <string_view>

namespace corvane::latebound {

class Value {
public:
    Value() { VariantInit(&v_); }
    // A deep copy of v; a by-reference value is copied as the value it refers to.
    explicit Value(const VARIANT& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(Value other) noexcept;
    ~Value() { VariantClear(&v_); }

    static Value text(std::wstring_view s);
    static Value flag(bool b);
    static Value i2(short n);
    static Value i4(long n);
    static Value object(IDispatch* d);  // adds a reference
    static Value nothing();             // VT_DISPATCH null
    static Value missing();             // an optional argument left out

    VARIANT& raw() { return v_; }
    const VARIANT& raw() const { return v_; }
    VARTYPE type() const { return V_VT(&v_); }
    // The value as text (VARIANT_BOOL as True or False), "<vt N>" when it has none.
    std::wstring str() const;
    // The object it holds (VT_DISPATCH or VT_UNKNOWN), or null; no reference is added.
    IUnknown* unknown() const;

    // Same type and the same value (objects by identity).
    bool operator==(const Value& other) const;

private:
    VARIANT v_;
};

// For failure messages: "VT_BSTR \"text\"" and the like.
std::string describe(const Value& v);
std::string narrow(std::wstring_view wide);
std::wstring widen(std::string_view utf8);

}  // namespace corvane::latebound
