// The dispatch table of the classic control: every member of _VERIrazarUravuduz with dispatch
// id, kind, parameters and result, bound to the typed call where that call exists, and the six
// events of __VERIrazarUravuduz. The script runner, the type library check and the control's
// own late-bound members all read this one table.
#pragma once

#include "host/Dispatch.h"

namespace corvane::classic {

const host::InterfaceInfo& classicInterface();

}  // namespace corvane::classic
