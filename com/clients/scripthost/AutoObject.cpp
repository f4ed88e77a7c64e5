// IDispatch over a member list, and the conversions of script values the host's objects use.
#include "AutoObject.h"

namespace corvane::scripthost {
namespace {

// Run-time error numbers a script knows, as codes of the control facility.
constexpr HRESULT scriptError(int number) {
    // The number fills the low word, so it must fit 16 bits: 13 becomes 0x800A000D.
    return HRESULT(0x800A0000u | unsigned(number));
}

// Returns a converted copy and leaves v alone. Whatever the reason the conversion fails, the
// script sees error 13; Null fails this way, while Empty converts to 0 or an empty string.
Value converted(const VARIANT& v, VARTYPE type) {
    Value out;
    if (FAILED(::VariantChangeType(out.get(), const_cast<VARIANT*>(&v), 0, type))) {
        throw Fault{scriptError(13), L"Type mismatch"};
    }
    return out;
}

const wchar_t* typeName(VARTYPE vt) {
    switch (vt) {
        case VT_EMPTY:
            return L"Empty";
        case VT_NULL:
            return L"Null";
        case VT_I2:
            return L"Integer";
        case VT_I4:
            return L"Long";
        case VT_R4:
            return L"Single";
        case VT_R8:
            return L"Double";
        case VT_CY:
            return L"Currency";
        case VT_DATE:
            return L"Date";
        case VT_BSTR:
            return L"String";
        case VT_DISPATCH:
            return L"Object";
        case VT_ERROR:
            return L"Error";
        case VT_BOOL:
            return L"Boolean";
        case VT_UNKNOWN:
            return L"Unknown";
        case VT_UI1:
            return L"Byte";
        default:
            return L"Variant";
    }
}

}  // namespace

Args::Args(const DISPPARAMS* params, WORD flags) {
    UINT first = 0;
    // An assignment is marked by a single named argument, DISPID_PROPERTYPUT, whose value sits at
    // rgvarg[0]. It is kept apart so that it does not count as a positional argument.
    if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && params->cNamedArgs == 1 &&
        params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT) {
        assignment_ = true;
        ::VariantCopyInd(assigned_.get(), &params->rgvarg[0]);
        first = 1;
    }
    // The arguments arrive last first.
    for (UINT i = params->cArgs; i > first; --i) {
        Value arg;
        ::VariantCopyInd(arg.get(), &params->rgvarg[i - 1]);
        positional_.push_back(arg);
    }
}

// An argument can be absent in two ways: past the end of the list, or skipped between commas,
// which arrives as an error value with DISP_E_PARAMNOTFOUND.
bool Args::missing(size_t i) const {
    if (i >= positional_.size()) return true;
    const VARIANT& v = *positional_[i];
    return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND;
}

// An index past the end throws std::out_of_range, which Invoke does not turn into a script error,
// so callers test with missing or requireArgs first.
const VARIANT& Args::operator[](size_t i) const {
    return *positional_.at(i);
}

void requireArgs(const Args& args, size_t count) {
    // Each position is tested, not just the total, so an argument skipped in the middle fails too.
    for (size_t i = 0; i < count; ++i) {
        if (args.missing(i)) throw Fault{scriptError(449), L"Argument not optional"};
    }
}

std::wstring textOf(const VARIANT& v) {
    Value text = converted(v, VT_BSTR);
    const BSTR b = (*text).bstrVal;
    // The characters are copied because b belongs to text and is freed on return; the explicit
    // length keeps embedded nulls.
    return std::wstring(b, ::SysStringLen(b));
}

double numberOf(const VARIANT& v) {
    // The temporary Value lives until the end of this expression, long enough to read the number
    // out of it.
    return (*converted(v, VT_R8)).dblVal;
}

bool truthOf(const VARIANT& v) {
    return (*converted(v, VT_BOOL)).boolVal != VARIANT_FALSE;
}

std::wstring describe(const VARIANT& v) {
    std::wstring text;
    switch (v.vt) {
        case VT_EMPTY:
        case VT_NULL:
            // These two have no value to show, so the type name stands alone, without parentheses.
            return typeName(v.vt);
        case VT_DISPATCH:
        case VT_UNKNOWN:
            text = v.punkVal ? L"<object>" : L"Nothing";
            break;
        case VT_BSTR:
            text = L"\"" + std::wstring(v.bstrVal, ::SysStringLen(v.bstrVal)) + L"\"";
            break;
        default: {
            Value out;
            if (SUCCEEDED(::VariantChangeType(out.get(), const_cast<VARIANT*>(&v), 0, VT_BSTR))) {
                text.assign((*out).bstrVal, ::SysStringLen((*out).bstrVal));
            } else {
                // A value with no text form still gets its type: an array reads "? (Variant)".
                text = L"?";
            }
        }
    }
    return text + L" (" + typeName(v.vt) + L")";
}

std::string utf8(const std::wstring& text) {
    // WideCharToMultiByte rejects a length of zero, so empty text is answered here.
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr,
                          nullptr);
    return out;
}

// Writes over result without clearing it, so it must hold nothing that needs freeing; Invoke
// initializes it beforehand. The new string belongs to the caller.
void setText(VARIANT* result, const std::wstring& text) {
    if (!result) return;
    result->vt = VT_BSTR;
    result->bstrVal = ::SysAllocStringLen(text.data(), UINT(text.size()));
}

void setObject(VARIANT* result, IDispatch* object) {
    if (!result) return;
    result->vt = VT_DISPATCH;
    result->pdispVal = object;
    if (object) object->AddRef();
}

STDMETHODIMP AutoObject::QueryInterface(REFIID riid, void** out) {
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) AutoObject::AddRef() {
    return ++refs_;
}

STDMETHODIMP_(ULONG) AutoObject::Release() {
    // The count is copied to a local because refs_ is gone once the object deletes itself. It
    // starts at 1, so whoever creates the object owns the first reference.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

STDMETHODIMP AutoObject::GetTypeInfoCount(UINT* count) {
    *count = 0;
    return S_OK;
}

STDMETHODIMP AutoObject::GetTypeInfo(UINT, LCID, ITypeInfo** out) {
    *out = nullptr;
    return E_NOTIMPL;
}

// Only names[0] is a member name; further entries would name arguments, which these objects do not
// support. The match ignores case, as script names do.
STDMETHODIMP AutoObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count == 0) return S_OK;
    for (const Member& member : members_) {
        if (::lstrcmpiW(member.name, names[0]) == 0) {
            ids[0] = member.id;
            // With argument names present the call fails as a whole, though ids[0] is already
            // filled in.
            return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

STDMETHODIMP AutoObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                VARIANT* result, EXCEPINFO* exception, UINT*) {
    bool known = false;
    // Ids outside the member list stop here, so call in a derived class can treat its last
    // remaining id as an else case.
    for (const Member& member : members_) known = known || member.id == id;
    if (!known) return DISP_E_MEMBERNOTFOUND;
    // The caller's VARIANT may be uninitialized; call then only fills it in, or leaves it Empty
    // when a member returns nothing.
    if (result) ::VariantInit(result);
    try {
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        call(id, flags, Args(params ? params : &none, flags), result);
        return S_OK;
    } catch (const Fault& fault) {
        // With no record to fill, the code itself is the only way to report the failure.
        if (!exception) return fault.code;
        *exception = EXCEPINFO{};
        exception->bstrSource = ::SysAllocString(L"Host");
        exception->bstrDescription = ::SysAllocString(fault.description.c_str());
        // The script engine takes the error number from scode; the return value only says that the
        // record is filled. The two strings above now belong to the caller.
        exception->scode = fault.code;
        return DISP_E_EXCEPTION;
    }
}

}  // namespace corvane::scripthost
