// Automation VARIANTs to and from the host's values, by the form language's rules: whole numbers
// become the smallest of Integer and Long that the type holds (wider ones a Double when they do
// not fit a Long), currency and decimal become Double, and text is converted between UTF-16 and
// the host's UTF-8. Objects cross through the wrappers of DispatchObject, HostDispatch,
// OlePicture and OleFont.
#include "com/shell/Variants.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "com/shell/DispatchObject.h"
#include "com/shell/HostDispatch.h"
#include "com/shell/OleFont.h"
#include "com/shell/OlePicture.h"
#include "host/Font.h"
#include "host/HostError.h"
#include "host/Picture.h"
#include "host/win/Com.h"
#include "host/win/Utf16.h"

namespace corvane::com {

namespace {

using host::HostError;
using host::Variant;

// The form language raises this when a Null reaches a value the host cannot leave as Null.
constexpr int InvalidUseOfNull = 94;

[[noreturn]] void mismatch() {
    throw HostError(host::err::TypeMismatch);
}

// A whole number as the narrowest host type that holds it.
Variant wholeNumber(long long n) {
    // The 16-bit range is tried first, then the 32-bit one: 300 becomes an Integer, 40000 a Long
    // and 3000000000 a Double. A Double is exact for whole numbers only up to 2^53, so larger ones
    // may lose their last digits.
    if (n >= INT16_MIN && n <= INT16_MAX) return Variant(int16_t(n));
    if (n >= INT32_MIN && n <= INT32_MAX) return Variant(int32_t(n));
    return Variant(double(n));
}
Variant wholeNumber(unsigned long long n) {
    // The bound is tested while n is still unsigned, so a value above the signed 64-bit range
    // cannot turn negative in the cast and pass for a small number.
    if (n <= uint64_t(INT32_MAX)) return wholeNumber((long long)(n));
    return Variant(double(n));
}

Variant fromBstr(BSTR text) {
    // By Automation's convention a null BSTR is the same as an empty string, so it gives text and
    // not an error.
    if (!text) return Variant(std::string());
    // The length comes from the BSTR's own prefix and not from a terminator, so text with null
    // characters inside it is not cut short here.
    return Variant(host::win::narrow(std::wstring_view(text, ::SysStringLen(text))));
}

Variant fromUnknown(IUnknown* unknown) {
    if (!unknown) return Variant::nothing();
    host::win::ComPtr<IDispatch> dispatch;
    // An interface that does not offer IDispatch cannot be called late-bound, so it is a type
    // mismatch. The reference gained here belongs to the ComPtr and is released on return.
    if (FAILED(unknown->QueryInterface(IID_IDispatch, dispatch.outVoid()))) mismatch();
    return Variant(fromDispatch(dispatch.get()));
}

double fromDecimal(const DECIMAL& d) {
    DECIMAL copy = d;  // the system's declaration takes it by a non-const pointer
    double out = 0;
    if (FAILED(::VarR8FromDec(&copy, &out))) throw HostError(host::err::Overflow);
    return out;
}

// The value a VARIANT of type vt holds at data (the union for a value, the pointer's target for a
// by-reference one). Kept one level deep for VT_VARIANT, as by-reference arguments are.
Variant valueAt(VARTYPE vt, const void* data, bool inner) {
    // The cases match bare types, so vt must arrive without its VT_BYREF, VT_ARRAY and VT_VECTOR
    // bits; fromVariant and the VT_VARIANT case below see to that.
    switch (vt) {
        case VT_EMPTY:
            return {};
        case VT_NULL:
            throw HostError(InvalidUseOfNull, "Invalid use of Null");
        case VT_BOOL:
            // Comparing with VARIANT_FALSE makes any nonzero value count as true, not just the -1
            // of VARIANT_TRUE.
            return Variant::boolean(*static_cast<const VARIANT_BOOL*>(data) != VARIANT_FALSE);
        case VT_I1:
            return Variant(int16_t(*static_cast<const signed char*>(data)));
        case VT_UI1:
            return Variant(int16_t(*static_cast<const unsigned char*>(data)));
        case VT_I2:
            return Variant(int16_t(*static_cast<const SHORT*>(data)));
        case VT_UI2:
            // An unsigned 16-bit number reaches 65535, past the 32767 of an Integer, so it is a
            // Long whatever its value.
            return Variant(int32_t(*static_cast<const USHORT*>(data)));
        case VT_I4:
            return Variant(int32_t(*static_cast<const LONG*>(data)));
        case VT_INT:
            return Variant(int32_t(*static_cast<const INT*>(data)));
        case VT_UI4:
            // Here the host type depends on the value, unlike VT_I4, which stays a Long: 7 becomes
            // an Integer, 70000 a Long and 4294967295 a Double.
            return wholeNumber((unsigned long long)(*static_cast<const ULONG*>(data)));
        case VT_UINT:
            return wholeNumber((unsigned long long)(*static_cast<const UINT*>(data)));
        case VT_I8:
            return wholeNumber((long long)(*static_cast<const LONGLONG*>(data)));
        case VT_UI8:
            return wholeNumber((unsigned long long)(*static_cast<const ULONGLONG*>(data)));
        case VT_R4:
            return Variant(*static_cast<const float*>(data));
        case VT_R8:
            return Variant(*static_cast<const double*>(data));
        case VT_CY:
            // A CY counts ten-thousandths in a 64-bit integer: 123456 stands for 12.3456.
            return Variant(double(static_cast<const CY*>(data)->int64) / 10000.0);
        case VT_DECIMAL:
            return Variant(fromDecimal(*static_cast<const DECIMAL*>(data)));
        case VT_DATE:
            return Variant(host::DateValue{*static_cast<const DATE*>(data)});
        case VT_BSTR:
            return fromBstr(*static_cast<const BSTR*>(data));
        case VT_DISPATCH:
            return Variant(fromDispatch(*static_cast<IDispatch* const*>(data)));
        case VT_UNKNOWN:
            return fromUnknown(*static_cast<IUnknown* const*>(data));
        case VT_ERROR:
            // A left-out argument becomes Empty, just as VT_EMPTY does, so a caller that must tell
            // the two apart has to ask isMissing on the VARIANT itself. Other error codes have no
            // host value.
            if (*static_cast<const SCODE*>(data) == DISP_E_PARAMNOTFOUND) return {};
            mismatch();
        case VT_VARIANT:
            // inner is true only for what a by-reference argument points at. The nested call below
            // passes false, so the recursion ends after one level.
            if (!inner) mismatch();
            {
                const VARIANT* v = static_cast<const VARIANT*>(data);
                // The VARIANT pointed at must hold a plain value; a further reference or an array
                // inside it is refused, not followed.
                if (!v || (V_VT(v) & VT_BYREF) || (V_VT(v) & (VT_ARRAY | VT_VECTOR))) mismatch();
                return valueAt(V_VT(v), &v->bstrVal, false);
            }
        default:
            mismatch();
    }
}

// A whole number within [low, high], rounded half to even.
template <class T>
T inRange(const Variant& value, double low, double high) {
    // Rounding comes before the range check, so the number judged is the one that would be stored:
    // for an unsigned char 254.5 rounds to 254 and passes, while 255.5 rounds to 256 and
    // overflows.
    const double d = host::roundHalfEven(value.toDouble());
    // The test is written as a negated "within" because comparisons with NaN are false, which
    // sends NaN to Overflow too. The cast that follows is undefined for a value T cannot hold.
    if (!(d >= low && d <= high)) throw HostError(host::err::Overflow);
    return T(d);
}

template <class T>
T whole(const Variant& value) {
    // The limits pass through double, which is exact for types of up to 32 bits. A 64-bit maximum
    // would round up to a number beyond the type, so writeBack gives inRange its own bounds for
    // those.
    return inRange<T>(value, double(std::numeric_limits<T>::min()),
                      double(std::numeric_limits<T>::max()));
}

}  // namespace

bool isMissing(const VARIANT& v) {
    return V_VT(&v) == VT_ERROR && V_ERROR(&v) == DISP_E_PARAMNOTFOUND;
}

host::Variant fromVariant(const VARIANT& v) {
    const VARTYPE vt = V_VT(&v);
    // Tested before VT_BYREF, so a reference to an array is refused as well, before its pointer is
    // used.
    if (vt & (VT_ARRAY | VT_VECTOR)) mismatch();
    if (vt & VT_BYREF) {
        if (!V_BYREF(&v)) throw HostError(host::err::ObjectNotSet);
        // The mask drops the VT_BYREF bit, so VT_BYREF|VT_I4 is read as a VT_I4 at the pointer.
        // Passing true is what admits VT_BYREF|VT_VARIANT.
        return valueAt(VARTYPE(vt & VT_TYPEMASK), V_BYREF(&v), true);
    }
    if (vt == VT_VARIANT) mismatch();
    return valueAt(vt, &v.bstrVal, false);
}

void toVariant(const host::Variant& value, VARIANT* out) {
    ::VariantInit(out);
    // out is already VT_EMPTY here, so Empty needs no more work. Whatever out held before is
    // overwritten without being freed, so it must not be a VARIANT that still owns something.
    switch (value.type()) {
        case host::VarType::Empty:
            return;
        case host::VarType::Boolean:
            V_VT(out) = VT_BOOL;
            V_BOOL(out) = value.toBool() ? VARIANT_TRUE : VARIANT_FALSE;
            return;
        case host::VarType::Integer:
            V_VT(out) = VT_I2;
            V_I2(out) = value.toInteger();
            return;
        case host::VarType::Long:
            V_VT(out) = VT_I4;
            V_I4(out) = value.toLong();
            return;
        case host::VarType::Single:
            V_VT(out) = VT_R4;
            V_R4(out) = value.toSingle();
            return;
        case host::VarType::Double:
            V_VT(out) = VT_R8;
            V_R8(out) = value.toDouble();
            return;
        case host::VarType::String: {
            const std::wstring text = host::win::widen(value.toString());
            V_VT(out) = VT_BSTR;
            V_BSTR(out) = ::SysAllocStringLen(text.data(), UINT(text.size()));
            return;
        }
        case host::VarType::Date:
            V_VT(out) = VT_DATE;
            V_DATE(out) = value.toDate().serial;
            return;
        case host::VarType::Object:
            V_VT(out) = VT_DISPATCH;
            // toDispatch returns a reference already counted for its caller; the VARIANT takes it
            // over, so there is no AddRef here and the later VariantClear releases it.
            V_DISPATCH(out) = toDispatch(value.toObject());
            return;
    }
}

void writeBack(const VARIANT& byRefArgument, const host::Variant& value) {
    const VARTYPE vt = V_VT(&byRefArgument);
    if (!(vt & VT_BYREF) || (vt & (VT_ARRAY | VT_VECTOR))) return;
    void* target = V_BYREF(&byRefArgument);
    if (!target) return;
    // Each case converts first and stores after, so a value that does not convert leaves the
    // caller's variable as it was.
    switch (VARTYPE(vt & VT_TYPEMASK)) {
        case VT_VARIANT: {
            VARIANT next;
            toVariant(value, &next);
            // Clearing frees the old content, and the plain assignment then hands over next with
            // the string or reference it owns. Clearing next as well would free that twice.
            VARIANT* variable = static_cast<VARIANT*>(target);
            ::VariantClear(variable);
            *variable = next;
            return;
        }
        case VT_BOOL:
            *static_cast<VARIANT_BOOL*>(target) = value.toBool() ? VARIANT_TRUE : VARIANT_FALSE;
            return;
        case VT_I1:
            *static_cast<signed char*>(target) = whole<signed char>(value);
            return;
        case VT_UI1:
            *static_cast<unsigned char*>(target) = whole<unsigned char>(value);
            return;
        case VT_I2:
            *static_cast<SHORT*>(target) = value.toInteger();
            return;
        case VT_UI2:
            *static_cast<USHORT*>(target) = whole<USHORT>(value);
            return;
        case VT_I4:
            *static_cast<LONG*>(target) = value.toLong();
            return;
        case VT_INT:
            *static_cast<INT*>(target) = value.toLong();
            return;
        case VT_UI4:
            *static_cast<ULONG*>(target) = whole<ULONG>(value);
            return;
        case VT_UINT:
            *static_cast<UINT*>(target) = whole<UINT>(value);
            return;
        case VT_I8:
            // 2^63 is the first double beyond the type; the lowest value is exact.
            *static_cast<LONGLONG*>(target) =
                inRange<LONGLONG>(value, -9223372036854775808.0, 9223372036854774784.0);
            return;
        // The upper bound is 2^64 - 2048, the largest double below 2^64. The type's own maximum
        // would round up to 2^64 and let that value through to the cast.
        case VT_UI8:
            *static_cast<ULONGLONG*>(target) =
                inRange<ULONGLONG>(value, 0.0, 18446744073709549568.0);
            return;
        case VT_R4:
            *static_cast<float*>(target) = value.toSingle();
            return;
        case VT_R8:
            *static_cast<double*>(target) = value.toDouble();
            return;
        case VT_CY: {
            // The value is scaled first and rounded after, which keeps four decimals: 1.25 is
            // stored as 12500. The range check then applies to the scaled number, so amounts
            // overflow from about 922 trillion.
            const double scaled = host::roundHalfEven(value.toDouble() * 10000.0);
            if (!(scaled >= -9223372036854775808.0 && scaled <= 9223372036854774784.0)) {
                throw HostError(host::err::Overflow);
            }
            static_cast<CY*>(target)->int64 = LONGLONG(scaled);
            return;
        }
        case VT_DECIMAL: {
            DECIMAL d;
            if (FAILED(::VarDecFromR8(value.toDouble(), &d))) throw HostError(host::err::Overflow);
            *static_cast<DECIMAL*>(target) = d;
            return;
        }
        case VT_DATE:
            *static_cast<DATE*>(target) = value.toDate().serial;
            return;
        case VT_BSTR: {
            const std::wstring text = host::win::widen(value.toString());
            BSTR next = ::SysAllocStringLen(text.data(), UINT(text.size()));
            // This has to come before the old string is freed; storing the null instead would
            // leave the caller with what reads as an empty string.
            if (!next) throw HostError(7, "Out of memory");
            BSTR* variable = static_cast<BSTR*>(target);
            ::SysFreeString(*variable);
            *variable = next;
            return;
        }
        case VT_DISPATCH: {
            IDispatch* next = toDispatch(value.toObject());
            IDispatch** variable = static_cast<IDispatch**>(target);
            // next already carries the reference the variable will own, so storing it needs no
            // AddRef. When the variable holds the same object, that reference also keeps it alive
            // through this Release.
            if (*variable) (*variable)->Release();
            *variable = next;
            return;
        }
        case VT_UNKNOWN: {
            IDispatch* next = toDispatch(value.toObject());
            IUnknown** variable = static_cast<IUnknown**>(target);
            if (*variable) (*variable)->Release();
            *variable = next;
            return;
        }
        default:
            mismatch();
    }
}

host::ObjectRef fromDispatch(IDispatch* dispatch) {
    if (!dispatch) return nullptr;
    // The order matters: the host's own objects are recognised first, so one that went out comes
    // back as itself, and the general late-bound wrapper comes last because it takes whatever
    // IDispatch is left.
    if (host::ObjectRef own = hostObjectOf(dispatch)) return own;
    if (host::ObjectRef picture = pictureFromOle(dispatch)) return picture;
    if (host::ObjectRef font = fontFromOle(dispatch)) return font;
    return std::make_shared<DispatchObject>(dispatch);
}

IDispatch* toDispatch(const host::ObjectRef& object) {
    if (!object) return nullptr;
    // An outside object leaves as its own interface, not wrapped a second time. It has to be
    // caught before makeHostDispatch, which takes the objects no earlier test matched.
    if (auto outside = std::dynamic_pointer_cast<DispatchObject>(object)) {
        IDispatch* dispatch = outside->dispatch();
        // The DispatchObject keeps its own reference; this one is for the caller to release.
        dispatch->AddRef();
        return dispatch;
    }
    if (auto picture = std::dynamic_pointer_cast<const host::Picture>(object)) {
        return pictureToOle(picture);
    }
    if (auto font = std::dynamic_pointer_cast<host::Font>(object)) return fontToOle(font);
    return makeHostDispatch(object);
}

}  // namespace corvane::com
