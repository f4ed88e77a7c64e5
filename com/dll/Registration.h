// The library's self-registration: the registry keys of both control classes and their ProgIDs,
// and the type library, all read from the controls' interface tables.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace corvane::com {

// What the registry says about one control class.
struct ControlClass {
    std::wstring clsid;  // "{4347520A-...}"
    std::wstring progId;
    std::wstring description;
    int toolboxBitmap;  // the identifier of its BITMAP resource
};

// Both control classes, in the order of their toolbox bitmaps.
std::vector<ControlClass> controlClasses();

// Writes every key of both classes under HKEY_CLASSES_ROOT, pointing at module's file, and
// registers the type library the module holds. A failure undoes what was written.
HRESULT registerServer(HMODULE module);

// Removes exactly the keys registerServer writes and the type library's registration; keys that
// are already gone are no failure.
HRESULT unregisterServer(HMODULE module);

}  // namespace corvane::com
