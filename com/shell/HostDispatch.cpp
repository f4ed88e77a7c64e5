// An IDispatch over a host object: names take dispatch ids in the order a client first asks for
// them, and Invoke reaches the object's get, put and call, writing by-reference arguments back.
#include "com/shell/HostDispatch.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "com/shell/Variants.h"
#include "host/win/Com.h"
#include "host/win/Utf16.h"

namespace corvane::com {

// {6C3F5A1E-2B7D-4E0A-9C41-8F2D7A6B1E53}
const IID IID_IHostObject = {
    0x6c3f5a1e, 0x2b7d, 0x4e0a, {0x9c, 0x41, 0x8f, 0x2d, 0x7a, 0x6b, 0x1e, 0x53}};

namespace {

// The length is passed explicitly, so a null character inside the string does not cut it short.
// The caller owns the returned BSTR.
BSTR toBstr(const std::string& s) {
    const std::wstring wide = host::win::widen(s);
    return ::SysAllocStringLen(wide.data(), UINT(wide.size()));
}

// Two COM interfaces over one host object, sharing a single reference count. Clients work through
// GetIDsOfNames and then Invoke; names_ is the link between the two, since an id means nothing but
// a position in it.
class HostDispatch final : public IDispatch, public IHostObject {
public:
    explicit HostDispatch(host::ObjectRef object) : object_(std::move(object)) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        // Both bases derive from IUnknown, so IUnknown has to be answered through the same base
        // each time: COM compares those pointers to decide whether two interfaces belong to one
        // object.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
            *out = static_cast<IDispatch*>(this);
        } else if (IsEqualIID(riid, IID_IHostObject)) {
            *out = static_cast<IHostObject*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is kept in a local because refs_ no longer exists once the object has
        // deleted itself.
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // IHostObject
    host::ObjectRef STDMETHODCALLTYPE hostObject() override { return object_; }

    // IDispatch: the object has no type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
        if (!names || !ids) return E_POINTER;
        if (count == 0) return S_OK;
        // The first name is the member and gets an id even if the host object has no such member;
        // that shows up when Invoke passes the name on.
        ids[0] = idOf(host::win::narrow(names[0] ? names[0] : L""));
        // Named arguments are not taken: the host's members are called by position.
        for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
        return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* excepInfo,
                                     UINT* argError) override;

private:
    // Returns the position of the name plus one, adding it when it is new: the first name asked
    // for gets 1, the second 2. Entries are not removed or reordered, so an id a client has cached
    // stays valid for the object's life.
    DISPID idOf(const std::string& name) {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < names_.size(); ++i) {
            if (host::sameName(names_[i], name)) return DISPID(i + 1);
        }
        names_.push_back(name);
        return DISPID(names_.size());
    }
    // Copies the name out under the lock, because another thread's idOf may grow the vector and
    // move its strings.
    bool nameOf(DISPID id, std::string& name) {
        std::lock_guard lock(mutex_);
        if (id < 1 || size_t(id) > names_.size()) return false;
        name = names_[size_t(id) - 1];
        return true;
    }

    // Starts at one, the reference that makeHostDispatch hands to its caller.
    std::atomic<ULONG> refs_{1};
    host::ObjectRef object_;
    std::mutex mutex_;
    std::vector<std::string> names_;
};

// Turns the id back into a name, converts the arguments to host order, runs the member, then
// copies arguments and result back. Host errors leave as HRESULTs with excepInfo filled.
HRESULT HostDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                             VARIANT* result, EXCEPINFO* excepInfo, UINT* argError) {
    if (!params) return E_POINTER;
    std::string name;
    if (!nameOf(id, name)) return DISP_E_MEMBERNOTFOUND;
    const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    const UINT named = params->cNamedArgs;
    // A put must carry exactly one named argument, DISPID_PROPERTYPUT, which marks the new value;
    // a get or a call may carry none.
    if (named > (put ? 1u : 0u)) return DISP_E_NONAMEDARGS;
    if (put && (named != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)) {
        return DISP_E_PARAMNOTOPTIONAL;
    }
    if (result) ::VariantInit(result);
    // rgvarg holds the arguments last to first; a property's new value comes first.
    const UINT count = params->cArgs;
    host::Args args;
    args.reserve(count);
    // Declared outside the try so that the handler knows which argument failed. With three
    // arguments the first is rgvarg[2]; if it fails, at is 3 and argError becomes 2.
    UINT at = count;
    try {
        for (at = count; at > 0; --at) args.push_back(fromVariant(params->rgvarg[at - 1]));
    } catch (const host::HostError& e) {
        if (argError) *argError = at - 1;
        return e.number() == host::err::TypeMismatch ? DISP_E_TYPEMISMATCH
                                                     : reportHostError(e, excepInfo);
    }
    try {
        host::Variant value;
        if (put) {
            // The new value must be the sole argument, so a put with index arguments is refused.
            if (count != 1) return DISP_E_BADPARAMCOUNT;
            object_->put(name, args[0]);
        } else if (flags & DISPATCH_PROPERTYGET) {
            // A read that names a method (a client that cannot tell the two) calls it.
            try {
                value = object_->get(name, args);
            } catch (const host::HostError& e) {
                // The fallback to call needs both conditions: the object does not know the name as
                // a property, and the client also allowed a method. Another error from the read is
                // passed on unchanged.
                if (e.number() != host::err::MemberNotSupported || !(flags & DISPATCH_METHOD)) {
                    throw;
                }
                value = object_->call(name, args);
            }
        } else {
            value = object_->call(name, args);
        }
        if (!put) {
            // Undoes the reversal made on the way in: of three arguments, args[0] goes back to
            // rgvarg[2] and args[2] to rgvarg[0].
            for (UINT i = 0; i < count; ++i) writeBack(params->rgvarg[count - 1 - i], args[i]);
        }
        if (result) toVariant(value, result);
        return S_OK;
    } catch (const host::HostError& e) {
        return reportHostError(e, excepInfo);
    }
}

}  // namespace

// Asks for the private interface, which an object from elsewhere does not answer. The temporary
// reference is dropped by ComPtr, while the returned ObjectRef keeps the host object itself.
host::ObjectRef hostObjectOf(IUnknown* unknown) {
    if (!unknown) return nullptr;
    host::win::ComPtr<IHostObject> own;
    if (FAILED(unknown->QueryInterface(IID_IHostObject, own.outVoid()))) return nullptr;
    return own->hostObject();
}

IDispatch* makeHostDispatch(host::ObjectRef object) {
    return new HostDispatch(std::move(object));
}

HRESULT reportHostError(const host::HostError& error, EXCEPINFO* excepInfo) {
    if (!excepInfo) return DISP_E_EXCEPTION;
    *excepInfo = EXCEPINFO{};
    const int number = error.number();
    // Error 438 is 0x1B6 and becomes 0x800A01B6. A negative number already has the HRESULT failure
    // bit and goes out untouched; otherwise the low 16 bits are kept.
    excepInfo->scode = number < 0 ? SCODE(number)
                                  : MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, number & 0xFFFF);
    const std::string description =
        error.description().empty() ? host::standardDescription(number) : error.description();
    // Both strings pass to the caller with excepInfo, and the caller frees them.
    excepInfo->bstrDescription = toBstr(description);
    excepInfo->bstrSource = toBstr(error.source());
    return DISP_E_EXCEPTION;
}

}  // namespace corvane::com
