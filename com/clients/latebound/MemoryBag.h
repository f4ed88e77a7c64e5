// The client's property bag: what a container gives a control to save into and load from,
// keeping each value by name in memory, with the error log a container passes beside it.
#pragma once

#include <oaidl.h>
#include <ocidl.h>

#include <string>
#include <utility>
#include <vector>

#include "ComRef.h"
#include "Value.h"

namespace corvane::latebound {

class MemoryBag final : public IPropertyBag, public IErrorLog {
public:
    static ComRef<MemoryBag> create();

    // The keys in the order they were first written, with their values.
    const std::vector<std::pair<std::wstring, Value>>& entries() const { return entries_; }
    // The value of a key, or null when the bag has none.
    const Value* find(std::wstring_view key) const;
    void set(std::wstring key, Value v);
    // The keys read and the errors logged, in order.
    const std::vector<std::wstring>& reads() const { return reads_; }
    const std::vector<std::wstring>& loggedErrors() const { return logged_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override;
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE AddError(LPCOLESTR name, EXCEPINFO* info) override;

private:
    MemoryBag() = default;
    ~MemoryBag() = default;

    std::vector<std::pair<std::wstring, Value>> entries_;
    std::vector<std::wstring> reads_;
    std::vector<std::wstring> logged_;
    ULONG refs_ = 1;
};

}  // namespace corvane::latebound
