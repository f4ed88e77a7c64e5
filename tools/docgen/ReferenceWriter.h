// Writes the member and event reference of the controls (docs/reference.md) from their dispatch
// tables, the way idlgen writes the type library description from the same tables.
#pragma once

#include <string>
#include <vector>

#include "host/Dispatch.h"

namespace corvane::docgen {

// Markdown: one section per control with its members and events, then the enumerations.
std::string writeReference(const host::LibraryInfo& library,
                           const std::vector<const host::InterfaceInfo*>& controls);

}  // namespace corvane::docgen
