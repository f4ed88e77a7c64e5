// Writes the controls' type library (.tlb) from their dispatch tables through the platform's
// type library creation interfaces, so that every default the tables hold reaches it, the string
// defaults of by-reference BSTR parameters included.
#pragma once

#include <oaidl.h>

#include <string>
#include <vector>

#include "host/Dispatch.h"

namespace corvane::com::typelib {

// Writes the library to path (a platform path): its enumerations, then for each control in the
// given order its dual interface, its event dispinterface and its coclass, all referring to
// stdole2 for IDispatch, Font and Picture. Throws std::runtime_error naming the step that failed.
void writeTypeLibrary(const host::LibraryInfo& library,
                      const std::vector<const host::InterfaceInfo*>& controls, SYSKIND syskind,
                      const std::wstring& path);

}  // namespace corvane::com::typelib
