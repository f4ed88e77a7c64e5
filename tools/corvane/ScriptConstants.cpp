// The constants table, with the enumeration members taken from the type library's table.
#include "tools/corvane/ScriptConstants.h"

#include "core/ControlInterface.h"
#include "host/Object.h"

namespace corvane::cli {
namespace {

ScriptConstants build() {
    ScriptConstants c;
    c.add("True", host::Variant::boolean(true));
    c.add("False", host::Variant::boolean(false));
    c.add("Empty", host::Variant());
    c.add("Nothing", host::Variant::nothing());
    c.add("vbCrLf", host::Variant("\r\n"));
    c.add("vbCr", host::Variant("\r"));
    c.add("vbLf", host::Variant("\n"));
    c.add("vbTab", host::Variant("\t"));
    // Enumeration members are Long constants, as the type library declares them.
    for (const host::EnumInfo& e : core::typeLibrary().enums) {
        for (const auto& [name, value] : e.values) c.add(name, host::Variant(value));
    }
    return c;
}

}  // namespace

const ScriptConstants& ScriptConstants::standard() {
    static const ScriptConstants constants = build();
    return constants;
}

void ScriptConstants::add(std::string name, host::Variant value) {
    constants_.emplace_back(std::move(name), std::move(value));
}

std::optional<host::Variant> ScriptConstants::find(std::string_view name) const {
    for (const auto& [n, v] : constants_) {
        if (host::sameName(n, name)) return v;
    }
    return std::nullopt;
}

}  // namespace corvane::cli
