// The dispatch table of the main control: every member of its dispatch interface with dispatch
// id, kind, parameters, result and description, bound to its typed call, its event interface,
// and the identities of both interfaces and of the coclass. The script runner, the type library
// description and the control's own late-bound members all read this one table.
#pragma once

#include "host/Dispatch.h"

namespace corvane::core {

const host::InterfaceInfo& controlInterface();

// The type library both controls are published in: its identity and the enumerations the
// members take. Each control's interface table names its own coclass.
const host::LibraryInfo& typeLibrary();

}  // namespace corvane::core
