// The library's entry points: the module handle kept at load, the class objects, whether the
// library may be unloaded, and self-registration.
#include <windows.h>

#include "com/dll/ClassFactory.h"
#include "com/dll/Registration.h"
#include "com/shell/ControlFactory.h"

namespace {

HMODULE thisModule = nullptr;

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        thisModule = instance;
        // No thread of the library's own needs the notifications.
        ::DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* out) {
    return corvane::com::getClassObject(clsid, riid, out);
}

STDAPI DllCanUnloadNow() {
    return corvane::com::moduleRefCount() == 0 ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer() {
    return corvane::com::registerServer(thisModule);
}

STDAPI DllUnregisterServer() {
    return corvane::com::unregisterServer(thisModule);
}

}  // extern "C"
