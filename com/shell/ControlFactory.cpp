// The control classes the library makes, and the count of what keeps it loaded.
#include "com/shell/ControlFactory.h"

#include <windows.h>

#include <new>

#include "com/shell/ComErrors.h"
#include "com/shell/ControlObject.h"

namespace corvane::com {

namespace {

LONG moduleRefs = 0;

// The class a class id names, if it is one of the controls'.
bool classOf(REFCLSID clsid, ControlClass& which) {
    for (ControlClass c : {ControlClass::Main, ControlClass::Classic}) {
        if (clsid == guidFromText(interfaceOf(c).coclassAttributes.uuid)) {
            which = c;
            return true;
        }
    }
    return false;
}

}  // namespace

bool isControlClass(REFCLSID clsid) {
    ControlClass which;
    return classOf(clsid, which);
}

HRESULT createControl(REFCLSID clsid, REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    ControlClass which;
    if (!classOf(clsid, which)) return CLASS_E_CLASSNOTAVAILABLE;
    ControlObject* object = nullptr;
    try {
        object = ControlObject::create(which);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
    const HRESULT hr = object->QueryInterface(riid, out);
    object->Release();
    return hr;
}

void addModuleRef() {
    ::InterlockedIncrement(&moduleRefs);
}

void releaseModuleRef() {
    ::InterlockedDecrement(&moduleRefs);
}

long moduleRefCount() {
    return ::InterlockedCompareExchange(&moduleRefs, 0, 0);
}

}  // namespace corvane::com
