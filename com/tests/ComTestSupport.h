// What the shell's tests share: COM joined for the whole run, an owning VARIANT, an owning
// interface pointer, and calls of a control's members through IDispatch::Invoke as an automation
// client makes them.
#pragma once

#include <windows.h>

#include <oaidl.h>
#include <objbase.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "com/shell/ControlFactory.h"
#include "com/shell/ControlObject.h"

namespace corvane::com::test {

// A VARIANT that clears itself.
struct Var {
    VARIANT v;
    Var() { ::VariantInit(&v); }
    Var(const wchar_t* text) : Var() {
        v.vt = VT_BSTR;
        v.bstrVal = ::SysAllocString(text);
    }
    Var(int32_t n) : Var() {
        v.vt = VT_I4;
        v.lVal = n;
    }
    Var(int16_t n) : Var() {
        v.vt = VT_I2;
        v.iVal = n;
    }
    static Var boolean(bool b) {
        Var out;
        out.v.vt = VT_BOOL;
        out.v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
        return out;
    }
    static Var null() {
        Var out;
        out.v.vt = VT_NULL;
        return out;
    }
    // A left-out optional argument.
    static Var missing() {
        Var out;
        out.v.vt = VT_ERROR;
        out.v.scode = DISP_E_PARAMNOTFOUND;
        return out;
    }
    static Var object(IDispatch* d) {
        Var out;
        out.v.vt = VT_DISPATCH;
        out.v.pdispVal = d;
        if (d) d->AddRef();
        return out;
    }
    // A by-reference argument pointing at a variable the test owns.
    static Var byRef(VARTYPE type, void* target) {
        Var out;
        out.v.vt = VT_BYREF | type;
        out.v.byref = target;
        return out;
    }
    Var(const Var& o) : Var() { ::VariantCopy(&v, const_cast<VARIANT*>(&o.v)); }
    Var(Var&& o) noexcept : v(o.v) { ::VariantInit(&o.v); }
    Var& operator=(const Var& o) {
        if (this != &o) ::VariantCopy(&v, const_cast<VARIANT*>(&o.v));
        return *this;
    }
    ~Var() { ::VariantClear(&v); }

    std::wstring text() const {
        return v.vt == VT_BSTR ? std::wstring(v.bstrVal, ::SysStringLen(v.bstrVal)) : L"";
    }
};

// Releases the interface it holds.
template <class T>
class Ptr {
public:
    Ptr() = default;
    explicit Ptr(T* p) : p_(p) {}
    Ptr(const Ptr& o) : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    Ptr& operator=(Ptr o) {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Ptr() { reset(); }
    void reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T** out() {
        reset();
        return &p_;
    }
    void** outVoid() { return reinterpret_cast<void**>(out()); }
    template <class U>
    Ptr<U> as(REFIID iid) const {
        Ptr<U> other;
        if (p_) p_->QueryInterface(iid, other.outVoid());
        return other;
    }

private:
    T* p_ = nullptr;
};

// The interface iid of an object, or null.
template <class U>
Ptr<U> query(IUnknown* object, REFIID iid) {
    Ptr<U> out;
    if (object) object->QueryInterface(iid, out.outVoid());
    return out;
}

// An outside automation object (a container's form, an image list, a font, an event sink): its
// members are handlers by name (ids given in the order they were added, names ignoring case),
// and it records every call as "name" in calls.
class FakeObject final : public IDispatch {
public:
    // Gets the call's flags and arguments (natural order, by value or by reference as passed);
    // returns the result, or fails with what fail() gives.
    using Handler = std::function<HRESULT(WORD flags, std::vector<VARIANT*>& args, VARIANT* result,
                                          EXCEPINFO* info)>;
    static Ptr<FakeObject> make();

    void on(const std::wstring& name, Handler handler);
    // A property that reads as value and keeps what is written to it.
    void property(const std::wstring& name, Var value);
    DISPID idOf(const std::wstring& name) const;

    std::vector<std::wstring> calls;
    // The id and arguments (as text) of each Invoke, for a sink.
    std::vector<std::pair<DISPID, std::vector<std::wstring>>> invocations;
    // Called for every Invoke before its handler, whatever the member.
    std::function<void(DISPID)> onInvoke;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs_); }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* info, UINT* argError) override;

    // An interface id the object also answers to (an event interface, for a sink).
    IID alsoAnswers = IID_NULL;

private:
    FakeObject() = default;
    long refs_ = 1;
    std::vector<std::pair<std::wstring, Handler>> members_;
};

// Fills info with a run-time error as a form runtime raises it and returns DISP_E_EXCEPTION.
HRESULT fail(EXCEPINFO* info, int number, const wchar_t* description, const wchar_t* source);

// The class id of a control class.
CLSID classIdOf(ControlClass which);
// A new control through the class factory's path, as IDispatch.
Ptr<IDispatch> newControl(ControlClass which);

// What one Invoke gave back.
struct Outcome {
    HRESULT hr = S_OK;
    Var result;
    EXCEPINFO info{};
    UINT argError = UINT(-1);
    Outcome() = default;
    Outcome(const Outcome&) = delete;
    Outcome(Outcome&& o) noexcept
        : hr(o.hr), result(std::move(o.result)), info(o.info), argError(o.argError) {
        o.info = EXCEPINFO{};
    }
    ~Outcome() {
        ::SysFreeString(info.bstrSource);
        ::SysFreeString(info.bstrDescription);
        ::SysFreeString(info.bstrHelpFile);
    }
    std::wstring source() const { return info.bstrSource ? info.bstrSource : L""; }
    std::wstring description() const { return info.bstrDescription ? info.bstrDescription : L""; }
};

// The dispatch id of a member name through GetIDsOfNames (DISPID_UNKNOWN when unknown).
DISPID dispidOf(IDispatch* d, const wchar_t* name);

// Invokes a member with the arguments in their natural order (first argument first) and, for
// named ones, their dispatch ids in named (which name the last arguments, in the same order).
Outcome invoke(IDispatch* d, DISPID id, WORD flags, std::vector<Var> args,
               std::vector<DISPID> named = {});
Outcome invoke(IDispatch* d, const wchar_t* name, WORD flags, std::vector<Var> args = {});
// A method call or a property read (DISPATCH_METHOD | DISPATCH_PROPERTYGET) that must succeed.
Var call(IDispatch* d, const wchar_t* name, std::vector<Var> args = {});
// A property write that must succeed.
void put(IDispatch* d, const wchar_t* name, Var value);
// A property read as text (VariantChangeType to BSTR).
std::wstring text(const Var& v);

}  // namespace corvane::com::test
