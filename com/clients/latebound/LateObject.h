// An object of the client's own that the controls call late-bound: named properties and methods
// behind IDispatch, as a form, an image list and its images offer them to a control. It keeps
// the names it was asked for, so a test sees which members a control used.
#pragma once

#include <oaidl.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ComRef.h"
#include "Value.h"

namespace corvane::latebound {

// A member's failure as the object raises it: a run-time error number, description and source.
struct Raised {
    int number;
    std::wstring description;
    std::wstring source;
};

class LateObject final : public IDispatch {
public:
    // The arguments left to right; the result is what the call returns.
    using Method = std::function<Value(const std::vector<Value>& args)>;

    static ComRef<LateObject> create();

    // A property the control may read and write.
    void property(std::wstring name, Value initial);
    // A member called with arguments (as a method or as a property read with arguments). The
    // method may throw Raised.
    void method(std::wstring name, Method m);
    Value value(const std::wstring& name) const;
    // The names invoked, in order, as the caller spelled them.
    const std::vector<std::wstring>& used() const { return used_; }
    bool wasUsed(std::wstring_view name) const;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* info, UINT* argError) override;

private:
    LateObject() = default;
    ~LateObject() = default;

    struct Member {
        std::wstring name;
        Value value;
        Method call;
    };
    // Index into members_ by lower-case name.
    std::map<std::wstring, size_t> byName_;
    std::vector<Member> members_;
    std::vector<std::wstring> used_;
    ULONG refs_ = 1;
};

}  // namespace corvane::latebound
