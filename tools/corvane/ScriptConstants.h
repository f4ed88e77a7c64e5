// The named constants a script can use: True, False, Empty, Nothing, the line-break strings, and
// the enumeration members of the type library (Black, Blue, Silver, SizeNormal, ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/Variant.h"

namespace corvane::cli {

class ScriptConstants {
public:
    // The language's constants and the enumeration members of the type library.
    static const ScriptConstants& standard();

    ScriptConstants() = default;
    void add(std::string name, host::Variant value);
    // The value of a constant, ignoring case, or nullopt.
    std::optional<host::Variant> find(std::string_view name) const;

private:
    std::vector<std::pair<std::string, host::Variant>> constants_;
};

}  // namespace corvane::cli
