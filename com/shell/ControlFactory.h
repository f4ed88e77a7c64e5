// Making the control objects the library's class factories hand out, and the count of what keeps
// the library loaded.
#pragma once

#include <objbase.h>

namespace corvane::com {

// Whether clsid is the class identifier of one of the two controls.
bool isControlClass(REFCLSID clsid);

// A new, unaggregated object of the control class clsid, asked for as riid.
// CLASS_E_CLASSNOTAVAILABLE for another class, E_NOINTERFACE for an interface it lacks.
HRESULT createControl(REFCLSID clsid, REFIID riid, void** out);

// Live objects and server locks keep the library loaded (DllCanUnloadNow is S_OK at zero).
void addModuleRef();
void releaseModuleRef();
long moduleRefCount();

}  // namespace corvane::com
