// The dispatch table of the main control: every member of its dispatch interface with dispatch
// id, kind, parameters and result, bound to the typed call where that call exists, and its
// event interface. The script runner, the type library check and the control's own late-bound
// members all read this one table.
#pragma once

#include "host/Dispatch.h"

namespace corvane::core {

const host::InterfaceInfo& controlInterface();

}  // namespace corvane::core
