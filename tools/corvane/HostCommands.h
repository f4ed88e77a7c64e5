// The host statements a script can use besides the control's own members: what the form
// application around the control does (choose and load the control, size the form, fill the
// image list, move the mouse, answer menus, use field elements, press keys, dump and render the
// scene).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/Variant.h"

namespace corvane::cli {

enum class HostCommand {
    Control,
    Load,
    Save,
    FormSize,
    ImageListAdd,
    MouseMove,
    MouseDown,
    MouseUp,
    Click,
    DblClick,
    MenuChoose,
    MenuDismiss,
    Type,
    Pick,
    CloseUp,
    Key,
    Dump,
    Render,
};

struct HostParam {
    std::string name;
    bool optional = false;
    host::Variant defaultValue;  // Empty for an optional parameter that may stay absent
};

struct HostCommandInfo {
    HostCommand command;
    std::string name;  // as written in scripts, "Host.MouseDown"
    std::vector<HostParam> params;
    bool needsControl;  // the control is created and shown before the statement runs
};

// The statement of that name, ignoring case, or null.
const HostCommandInfo* findHostCommand(std::string_view name);
const HostCommandInfo& hostCommandInfo(HostCommand command);

}  // namespace corvane::cli
