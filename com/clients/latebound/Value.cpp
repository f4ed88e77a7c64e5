// Automation values owned by the client.
#include "Value.h"

#include <windows.h>

#include <utility>

namespace corvane::latebound {

// VariantCopyInd clears its destination before copying, so v_ must already be a valid empty
// VARIANT.
Value::Value(const VARIANT& v) {
    VariantInit(&v_);
    VariantCopyInd(&v_, const_cast<VARIANT*>(&v));
}

Value::Value(const Value& other) {
    VariantInit(&v_);
    VariantCopy(&v_, const_cast<VARIANT*>(&other.v_));
}

// Takes over the contents bitwise; resetting other to empty leaves its destructor nothing to free.
Value::Value(Value&& other) noexcept : v_(other.v_) {
    VariantInit(&other.v_);
}

// The by-value parameter already holds the new contents, so the swap cannot fail and the old ones
// are cleared when other goes. Self-assignment needs no test.
Value& Value::operator=(Value other) noexcept {
    std::swap(v_, other.v_);
    return *this;
}

Value Value::text(std::wstring_view s) {
    Value r;
    V_VT(&r.v_) = VT_BSTR;
    // The explicit length keeps embedded nulls and lets the view lack a terminator.
    V_BSTR(&r.v_) = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
    return r;
}

Value Value::flag(bool b) {
    Value r;
    V_VT(&r.v_) = VT_BOOL;
    V_BOOL(&r.v_) = b ? VARIANT_TRUE : VARIANT_FALSE;
    return r;
}

Value Value::i2(short n) {
    Value r;
    V_VT(&r.v_) = VT_I2;
    V_I2(&r.v_) = n;
    return r;
}

Value Value::i4(long n) {
    Value r;
    V_VT(&r.v_) = VT_I4;
    V_I4(&r.v_) = n;
    return r;
}

Value Value::object(IDispatch* d) {
    Value r;
    V_VT(&r.v_) = VT_DISPATCH;
    V_DISPATCH(&r.v_) = d;
    // Balanced by VariantClear in the destructor, which releases the object.
    if (d) d->AddRef();
    return r;
}

Value Value::nothing() {
    return object(nullptr);
}

Value Value::missing() {
    Value r;
    V_VT(&r.v_) = VT_ERROR;
    V_ERROR(&r.v_) = DISP_E_PARAMNOTFOUND;
    return r;
}

std::wstring Value::str() const {
    // Handled apart because the conversion below, given no flags, would turn VARIANT_TRUE into
    // "-1".
    if (type() == VT_BOOL) return V_BOOL(&v_) ? L"True" : L"False";
    VARIANT as;
    VariantInit(&as);
    std::wstring out;
    // The locale is fixed to US English so that decimals read alike whatever the user's settings.
    if (SUCCEEDED(VariantChangeTypeEx(&as, const_cast<VARIANT*>(&v_), MAKELCID(0x409, SORT_DEFAULT),
                                      0, VT_BSTR))) {
        out.assign(V_BSTR(&as), SysStringLen(V_BSTR(&as)));
    } else {
        // Null, for example, is type 1 and has no conversion to text, so it reads "<vt 1>".
        out = L"<vt " + std::to_wstring(type()) + L">";
    }
    VariantClear(&as);
    return out;
}

IUnknown* Value::unknown() const {
    if (type() == VT_DISPATCH) return V_DISPATCH(&v_);
    if (type() == VT_UNKNOWN) return V_UNKNOWN(&v_);
    return nullptr;
}

// Types must match first: i2(5) and i4(5) differ although both read "5". Objects compare by the
// stored pointer.
bool Value::operator==(const Value& other) const {
    if (type() != other.type()) return false;
    if (type() == VT_DISPATCH || type() == VT_UNKNOWN) return unknown() == other.unknown();
    return str() == other.str();
}

std::string narrow(std::wstring_view wide) {
    if (wide.empty()) return {};
    // This call only measures; n excludes a terminator because the length is passed explicitly.
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

std::wstring widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string describe(const Value& v) {
    return "vt " + std::to_string(v.type()) + " \"" + narrow(v.str()) + "\"";
}

}  // namespace corvane::latebound
