// A property bag in memory.
#include "MemoryBag.h"

#include <ocidl.h>
#include <olectl.h>

namespace corvane::latebound {

// Keeps named values in a list that can be filled and inspected directly or through IPropertyBag,
// and doubles as an error log. Write and set store into entries_, replacing an entry of the same
// name, while Read looks there and converts to the type requested. Names must match exactly,
// including case. The names read and the errors reported are kept in separate lists.
ComRef<MemoryBag> MemoryBag::create() {
    return ComRef<MemoryBag>::adopt(new MemoryBag());
}

const Value* MemoryBag::find(std::wstring_view key) const {
    for (auto& [name, value] : entries_) {
        if (name == key) return &value;
    }
    return nullptr;
}

void MemoryBag::set(std::wstring key, Value v) {
    for (auto& [name, value] : entries_) {
        if (name == key) {
            value = std::move(v);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(v));
}

HRESULT MemoryBag::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    // Each interface needs its own base pointer. IUnknown is answered through the same base every
    // time, since COM compares that pointer to tell objects apart.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyBag)) {
        *out = static_cast<IPropertyBag*>(this);
    } else if (IsEqualIID(riid, IID_IErrorLog)) {
        *out = static_cast<IErrorLog*>(this);
    } else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG MemoryBag::AddRef() {
    return ++refs_;
}

ULONG MemoryBag::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT MemoryBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
    if (!name || !value) return E_POINTER;
    // The name is noted before the lookup, so requests for absent entries are recorded too.
    reads_.emplace_back(name);
    const Value* stored = find(name);
    if (!stored) return E_INVALIDARG;
    // The caller names the type it wants, or VT_EMPTY for the stored one.
    VARTYPE wanted = V_VT(value);
    // The wanted type had to be read first, because VariantInit resets it to VT_EMPTY.
    VariantInit(value);
    VARIANT* source = const_cast<VARIANT*>(&stored->raw());
    if (wanted == VT_EMPTY) return VariantCopy(value, source);
    HRESULT hr = VariantChangeType(value, source, 0, wanted);
    return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
}

HRESULT MemoryBag::Write(LPCOLESTR name, VARIANT* value) {
    if (!name || !value) return E_POINTER;
    Value copy(*value);
    // A container saves a font as it is at the time of the save, not as a live object.
    if (auto font = ComRef<IUnknown>::share(copy.unknown()).query<IFont>(IID_IFont)) {
        ComRef<IFont> clone;
        // If cloning fails or the clone offers no IDispatch, the original object is stored
        // instead.
        if (SUCCEEDED(font->Clone(clone.out()))) {
            auto asDispatch = clone.query<IDispatch>(IID_IDispatch);
            if (asDispatch) copy = Value::object(asDispatch.get());
        }
    }
    set(name, std::move(copy));
    return S_OK;
}

HRESULT MemoryBag::AddError(LPCOLESTR name, EXCEPINFO* info) {
    std::wstring entry = name ? name : L"";
    if (info && info->bstrDescription) entry += L": " + std::wstring(info->bstrDescription);
    logged_.push_back(std::move(entry));
    return S_OK;
}

}  // namespace corvane::latebound
