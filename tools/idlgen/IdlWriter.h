// Writes the type library description of the controls as IDL, from their dispatch tables, in
// the form widl accepts: the base types declared here (widl on Linux has no system IDL files),
// enumerations with tag names, each control's dual interface before its event interface, and
// the attributes widl refuses left out.
#pragma once

#include <string>
#include <vector>

#include "host/Dispatch.h"

namespace corvane::idlgen {

// The library with one coclass per control, in the given order.
std::string writeIdl(const host::LibraryInfo& library,
                     const std::vector<const host::InterfaceInfo*>& controls);

// The base types of writeIdl's output in a library of their own under stdole2's identity: where
// no stdole2.tlb is installed, the type library compiled from it stands in for the one the
// description imports.
std::string writeStdoleStandIn();

}  // namespace corvane::idlgen
