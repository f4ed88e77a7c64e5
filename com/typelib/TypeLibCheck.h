// Compares a loaded type library with the dispatch tables it is written from, so that a library
// that lost or changed anything the tables say is found before a client meets it.
#pragma once

#include <oaidl.h>

#include <string>
#include <vector>

#include "host/Dispatch.h"

namespace corvane::com::typelib {

// Every difference between lib and the tables, one readable line each, naming the type and the
// member ("_Name.Member (propget): ..."); empty when they agree. Compared: the library's LIBID,
// name, version, locale, syskind and description; its types in the writer's order (the
// enumerations, then per control its dual interface, its event dispinterface and its coclass)
// with their kind, GUID, version, flags and description; the enumerations' values; every member's
// name, dispatch id, kind, vtable position, parameters (name, type, in/out, optional, default),
// result and description; the events' ids and arguments; the coclasses' interfaces and their
// default and source flags; and that IDispatch, Font and Picture are stdole2's. Of members that
// share a dispatch id (a property's get and put) only the first one's description is compared:
// a library gives descriptions by dispatch id.
// Throws std::runtime_error when the tables' LIBID is not a GUID.
std::vector<std::string> checkTypeLibrary(ITypeLib* lib, const host::LibraryInfo& library,
                                          const std::vector<const host::InterfaceInfo*>& controls,
                                          SYSKIND syskind);

// Loads the library at path (a platform path) without registering it; null when it does not
// load.
ITypeLib* loadTypeLibrary(const std::wstring& path);

}  // namespace corvane::com::typelib
