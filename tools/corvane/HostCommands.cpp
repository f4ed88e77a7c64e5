// The table of host statements and their parameters.
#include "tools/corvane/HostCommands.h"

#include "host/Object.h"

namespace corvane::cli {
namespace {

using host::Variant;

HostParam req(std::string name) {
    return {std::move(name), false, {}};
}
HostParam opt(std::string name, Variant def = {}) {
    return {std::move(name), true, std::move(def)};
}

const std::vector<HostCommandInfo>& table() {
    // Made in place for each entry: copying one shared Variant here trips a false
    // maybe-uninitialized warning of g++ 12 at -O3.
    const auto left = [] { return Variant(int16_t(1)); };
    const auto none = [] { return Variant(int16_t(0)); };
    static const std::vector<HostCommandInfo> commands = {
        {HostCommand::Control, "Host.Control", {req("name")}, false},
        {HostCommand::Load, "Host.Load", {req("file")}, false},
        {HostCommand::Save, "Host.Save", {req("file")}, true},
        {HostCommand::FormSize, "Host.FormSize", {req("width"), req("height")}, false},
        // key, width, height for a generated picture; key, file for a picture file.
        {HostCommand::ImageListAdd,
         "Host.ImageList.Add",
         {req("key"), req("width"), opt("height")},
         false},
        {HostCommand::MouseMove,
         "Host.MouseMove",
         {req("x"), req("y"), opt("button", none())},
         true},
        {HostCommand::MouseDown,
         "Host.MouseDown",
         {req("x"), req("y"), opt("button", left())},
         true},
        {HostCommand::MouseUp, "Host.MouseUp", {req("x"), req("y"), opt("button", left())}, true},
        {HostCommand::Click, "Host.Click", {req("x"), req("y"), opt("button", left())}, true},
        {HostCommand::DblClick, "Host.DblClick", {req("x"), req("y")}, true},
        {HostCommand::MenuChoose, "Host.MenuChoose", {req("caption")}, false},
        {HostCommand::MenuDismiss, "Host.MenuDismiss", {}, false},
        {HostCommand::Type, "Host.Type", {req("element"), req("index"), req("text")}, true},
        {HostCommand::Pick, "Host.Pick", {req("element"), req("index"), req("entry")}, true},
        {HostCommand::CloseUp, "Host.CloseUp", {req("element"), req("index"), req("date")}, true},
        // A key pressed and released: "Alt", "Q", "Shift+Tab" (host/Keys.h).
        {HostCommand::Key, "Host.Key", {req("name")}, true},
        {HostCommand::Dump, "Host.Dump", {opt("file")}, true},
        {HostCommand::Render, "Host.Render", {req("file")}, true},
    };
    return commands;
}

}  // namespace

const HostCommandInfo* findHostCommand(std::string_view name) {
    for (const HostCommandInfo& c : table()) {
        if (host::sameName(c.name, name)) return &c;
    }
    return nullptr;
}

const HostCommandInfo& hostCommandInfo(HostCommand command) {
    for (const HostCommandInfo& c : table()) {
        if (c.command == command) return c;
    }
    return table().front();
}

}  // namespace corvane::cli
