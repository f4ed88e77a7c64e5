// Named properties and methods behind IDispatch.
#include "LateObject.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

namespace corvane::latebound {

namespace {

// Serves a table of properties and callable members to late-bound callers, with names matched
// regardless of case. The property and method functions fill members_, and byName_ maps each
// lower-case name to its index there. A caller first gets an id from GetIDsOfNames, which is that
// index plus one, then passes it to Invoke, which reads or stores the value or runs the callable.
// Entries are never removed, so an id stays valid for the object's lifetime.
std::wstring lower(std::wstring_view s) {
    std::wstring out(s);
    for (auto& c : out) c = static_cast<wchar_t>(std::towlower(c));
    return out;
}

}  // namespace

ComRef<LateObject> LateObject::create() {
    return ComRef<LateObject>::adopt(new LateObject());
}

void LateObject::property(std::wstring name, Value initial) {
    auto key = lower(name);
    auto found = byName_.find(key);
    // Declaring an existing name again replaces only the value, so ids already given out still
    // lead to it.
    if (found != byName_.end()) {
        members_[found->second].value = std::move(initial);
        return;
    }
    byName_[key] = members_.size();
    members_.push_back({std::move(name), std::move(initial), {}});
}

void LateObject::method(std::wstring name, Method m) {
    // A reused name is pointed at a new entry, unlike in property; the old entry stays so that
    // later ids do not shift.
    byName_[lower(name)] = members_.size();
    members_.push_back({std::move(name), Value(), std::move(m)});
}

Value LateObject::value(const std::wstring& name) const {
    auto found = byName_.find(lower(name));
    return found == byName_.end() ? Value() : members_[found->second].value;
}

bool LateObject::wasUsed(std::wstring_view name) const {
    auto key = lower(name);
    return std::any_of(used_.begin(), used_.end(), [&](auto& n) { return lower(n) == key; });
}

HRESULT LateObject::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG LateObject::AddRef() {
    return ++refs_;
}

ULONG LateObject::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT LateObject::GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return S_OK;
}

HRESULT LateObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT LateObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
        auto found = byName_.find(lower(names[i]));
        // Members are numbered from 1 in the order they were declared.
        ids[i] = found == byName_.end() ? DISPID_UNKNOWN : static_cast<DISPID>(found->second + 1);
        // Only the member name is recorded, not parameter names, and it is kept even when the
        // lookup fails.
        if (i == 0) used_.push_back(names[0]);
        if (found == byName_.end()) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT LateObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* info, UINT*) {
    // Valid ids run from 1 to the number of members, which makes the subtraction below stay in
    // range.
    if (id < 1 || static_cast<size_t>(id) > members_.size()) return DISP_E_MEMBERNOTFOUND;
    Member& m = members_[id - 1];
    UINT named = params ? params->cNamedArgs : 0;
    UINT total = params ? params->cArgs : 0;
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        // A put carries just the new value, so callable members and indexed puts are refused.
        if (m.call || total != 1) return DISP_E_BADPARAMCOUNT;
        m.value = Value(params->rgvarg[0]);
        return S_OK;
    }
    // This check has to follow the put branch, because a put passes its value as a named argument.
    if (named != 0) return DISP_E_NONAMEDARGS;
    if (!m.call) {
        if (total != 0) return DISP_E_BADPARAMCOUNT;
        if (result) VariantCopy(result, &m.value.raw());
        return S_OK;
    }
    std::vector<Value> args;
    for (UINT i = total; i > 0; --i) args.emplace_back(params->rgvarg[i - 1]);
    try {
        Value r = m.call(args);
        if (result) VariantCopy(result, &r.raw());
        return S_OK;
    } catch (const Raised& e) {
        if (info) {
            *info = EXCEPINFO{};
            // An exception must not cross the COM boundary, so it becomes an EXCEPINFO; number 9
            // gives scode 0x800A0009.
            info->scode = static_cast<SCODE>(0x800A0000 | e.number);
            // Both strings pass to the caller, who frees them, as Call::run does.
            info->bstrSource = SysAllocString(e.source.c_str());
            info->bstrDescription = SysAllocString(e.description.c_str());
        }
        return DISP_E_EXCEPTION;
    }
}

}  // namespace corvane::latebound
