// The class factory DllGetClassObject hands out for each control class.
#pragma once

#include <objbase.h>

namespace corvane::com {

// Makes the objects of one control class. A live factory keeps the library loaded, as a server
// lock does.
class ClassFactory final : public IClassFactory {
public:
    explicit ClassFactory(REFCLSID clsid);
    ClassFactory(const ClassFactory&) = delete;
    ClassFactory& operator=(const ClassFactory&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IClassFactory
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    ~ClassFactory();

    CLSID clsid_;
    LONG refs_ = 1;
};

// The factory of clsid asked for as riid: CLASS_E_CLASSNOTAVAILABLE for a class that is not one
// of the controls.
HRESULT getClassObject(REFCLSID clsid, REFIID riid, void** out);

}  // namespace corvane::com
