// Late-bound calls into an outside IDispatch, with write-back of the arguments and the outside
// object's errors turned into the host's.
#include "com/shell/DispatchObject.h"

#include <vector>

#include "com/shell/Variants.h"
#include "host/HostError.h"
#include "host/win/Com.h"
#include "host/win/Utf16.h"

namespace corvane::com {

namespace {

using host::HostError;
using host::win::ComPtr;

// The run-time error number the form language gives a failure code.
int errorNumber(HRESULT hr) {
    if (HRESULT_FACILITY(hr) == FACILITY_CONTROL && FAILED(hr)) return HRESULT_CODE(hr);
    switch (hr) {
        case DISP_E_MEMBERNOTFOUND:
        case DISP_E_UNKNOWNNAME:
            return host::err::MemberNotSupported;
        case DISP_E_TYPEMISMATCH:
            return host::err::TypeMismatch;
        case DISP_E_OVERFLOW:
            return host::err::Overflow;
        case DISP_E_BADPARAMCOUNT:
            return 450;  // wrong number of arguments or invalid property assignment
        case DISP_E_PARAMNOTOPTIONAL:
            return 449;  // argument not optional
        case DISP_E_BADINDEX:
            return host::err::SubscriptOutOfRange;
        case E_OUTOFMEMORY:
            return 7;
        case E_INVALIDARG:
            return host::err::InvalidProcedureCall;
        case E_NOINTERFACE:
            return 430;  // class does not support automation or the expected interface
        default:
            return int(hr);
    }
}

std::string text(BSTR b) {
    return b ? host::win::narrow(std::wstring_view(b, ::SysStringLen(b))) : std::string();
}

// Clears the VARIANTs of a call's arguments and result whichever way the call ends.
struct ClearOnExit {
    std::vector<VARIANT>& values;
    ~ClearOnExit() {
        for (VARIANT& v : values) ::VariantClear(&v);
    }
};

}  // namespace

DispatchObject::DispatchObject(IDispatch* dispatch) : dispatch_(dispatch) {
    dispatch_->AddRef();
}

DispatchObject::~DispatchObject() {
    dispatch_->Release();
}

DISPID DispatchObject::idOf(std::string_view name) const {
    std::wstring wide = host::win::widen(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
        throw HostError(host::err::MemberNotSupported,
                        "Object doesn't support this property or method: " + std::string(name),
                        typeName());
    }
    return id;
}

host::Variant DispatchObject::invoke(std::string_view name, WORD flags, host::Args& args,
                                     bool writeBack) {
    const DISPID id = idOf(name);
    const size_t n = args.size();
    // values[i] holds argument i; the outside object sees them last to first, each by reference
    // to its VARIANT when it may write it back. The result is the last slot.
    std::vector<VARIANT> values(n + 1);
    for (VARIANT& v : values) ::VariantInit(&v);
    ClearOnExit clear{values};
    for (size_t i = 0; i < n; ++i) toVariant(args[i], &values[i]);
    std::vector<VARIANT> passed(n);
    for (size_t i = 0; i < n; ++i) {
        VARIANT& slot = passed[n - 1 - i];
        if (writeBack) {
            V_VT(&slot) = VT_BYREF | VT_VARIANT;
            V_VARIANTREF(&slot) = &values[i];
        } else {
            slot = values[i];  // a shallow copy: values keeps ownership
        }
    }
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{passed.data(), nullptr, UINT(n), 0};
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    EXCEPINFO excep{};
    UINT argError = 0;
    VARIANT* result = &values[n];
    const HRESULT hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result,
                                         &excep, &argError);
    if (FAILED(hr)) {
        int number = errorNumber(hr);
        std::string description;
        std::string source = typeName();
        if (hr == DISP_E_EXCEPTION) {
            if (excep.pfnDeferredFillIn) excep.pfnDeferredFillIn(&excep);
            number = excep.wCode ? int(excep.wCode) : errorNumber(excep.scode);
            description = text(excep.bstrDescription);
            if (excep.bstrSource) source = text(excep.bstrSource);
            ::SysFreeString(excep.bstrDescription);
            ::SysFreeString(excep.bstrSource);
            ::SysFreeString(excep.bstrHelpFile);
        } else if (number == int(hr)) {
            description = host::win::systemErrorText(DWORD(hr));
            if (description.empty()) description = host::win::hresultText(hr);
        }
        throw HostError(number, description, source);
    }
    if (writeBack) {
        for (size_t i = 0; i < n; ++i) {
            // A value the host cannot hold leaves the argument as it was.
            try {
                args[i] = fromVariant(values[i]);
            } catch (const HostError&) {
            }
        }
    }
    return fromVariant(*result);
}

host::Variant DispatchObject::get(std::string_view name, const host::Args& args) {
    host::Args copy = args;
    return invoke(name, DISPATCH_PROPERTYGET, copy, false);
}

void DispatchObject::put(std::string_view name, const host::Variant& value) {
    host::Args args{value};
    if (value.isObject() && !value.isNothing()) {
        try {
            invoke(name, DISPATCH_PROPERTYPUTREF, args, false);
            return;
        } catch (const HostError& e) {
            // A member that takes its object by value only has no by-reference assignment.
            if (e.number() != host::err::MemberNotSupported &&
                e.number() != errorNumber(DISP_E_BADPARAMCOUNT)) {
                throw;
            }
        }
    }
    invoke(name, DISPATCH_PROPERTYPUT, args, false);
}

host::Variant DispatchObject::call(std::string_view name, host::Args& args) {
    return invoke(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, true);
}

std::string DispatchObject::typeName() const {
    ComPtr<ITypeInfo> info;
    ComPtr<IProvideClassInfo> classInfo;
    if (SUCCEEDED(dispatch_->QueryInterface(IID_IProvideClassInfo, classInfo.outVoid()))) {
        classInfo->GetClassInfo(info.out());
    }
    UINT count = 0;
    if (!info.get() && SUCCEEDED(dispatch_->GetTypeInfoCount(&count)) && count > 0) {
        dispatch_->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.out());
    }
    BSTR name = nullptr;
    if (info.get() &&
        SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr)) && name) {
        std::string out = text(name);
        ::SysFreeString(name);
        if (!out.empty()) return out;
    }
    return "Object";
}

}  // namespace corvane::com
