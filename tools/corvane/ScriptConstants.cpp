// The constants table, with the enumeration members read from the embedded type library.
#include "tools/corvane/ScriptConstants.h"

#include "host/IdlReader.h"
#include "host/Object.h"
#include "host/Resources.h"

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
    const auto idl = host::findResource("idl", "Corvane");
    if (!idl.empty()) {
        const host::IdlLibrary library =
            host::readIdl(std::string_view(reinterpret_cast<const char*>(idl.data()), idl.size()));
        for (const host::IdlEnum& e : library.enums) {
            for (const auto& [name, value] : e.values) c.add(name, host::Variant(value));
        }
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
