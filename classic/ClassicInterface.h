// The dispatch table of the classic control: every member of _VERIrazarUravuduz with dispatch
// id, kind, parameters, result and description, bound to its typed call, the six events of
// __VERIrazarUravuduz, and the identities of both interfaces and of the coclass. The script
// runner, the type library description and the control's own late-bound members all read this
// one table.
#pragma once

#include "host/Dispatch.h"

namespace corvane::classic {

const host::InterfaceInfo& classicInterface();

}  // namespace corvane::classic
