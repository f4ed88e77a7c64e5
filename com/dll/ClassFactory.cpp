// The control classes' factory: unaggregated objects from the shell's createControl.
#include "com/dll/ClassFactory.h"

#include "com/shell/ControlFactory.h"

namespace corvane::com {

ClassFactory::ClassFactory(REFCLSID clsid) : clsid_(clsid) {
    // The count taken here is given back only in the destructor, so DllCanUnloadNow answers
    // S_FALSE for as long as a client holds the factory.
    addModuleRef();
}

ClassFactory::~ClassFactory() {
    releaseModuleRef();
}

HRESULT STDMETHODCALLTYPE ClassFactory::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE ClassFactory::AddRef() {
    return ULONG(::InterlockedIncrement(&refs_));
}

ULONG STDMETHODCALLTYPE ClassFactory::Release() {
    const LONG left = ::InterlockedDecrement(&refs_);
    // The result is kept in left because refs_ is gone once the object has deleted itself.
    if (left == 0) delete this;
    return ULONG(left);
}

HRESULT STDMETHODCALLTYPE ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The controls' objects keep no inner unknown to delegate to.
    if (outer) return CLASS_E_NOAGGREGATION;
    return createControl(clsid_, riid, out);
}

HRESULT STDMETHODCALLTYPE ClassFactory::LockServer(BOOL lock) {
    if (lock) {
        addModuleRef();
    } else {
        // A lock lives in the module's count and not in the factory, so it outlasts this object
        // and another factory can release it.
        releaseModuleRef();
    }
    return S_OK;
}

HRESULT getClassObject(REFCLSID clsid, REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!isControlClass(clsid)) return CLASS_E_CLASSNOTAVAILABLE;
    ClassFactory* factory = new ClassFactory(clsid);
    const HRESULT hr = factory->QueryInterface(riid, out);
    // Drops the reference the factory was born with: after a successful QueryInterface the
    // caller's is the one left, and after a refused riid this deletes the factory.
    factory->Release();
    return hr;
}

}  // namespace corvane::com
