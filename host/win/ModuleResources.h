// Resources of the module that holds the library's code: the DLL's own when the library is one.
#pragma once

#include <span>
#include <string_view>

namespace corvane::host::win {

// The bytes of the module's resource of that type name and identifier (a number in canonical
// form, or a name), both matched ignoring case; a null span when the module has none, as a
// program the library is linked into statically does not.
std::span<const unsigned char> findModuleResource(std::string_view type, std::string_view id);

}  // namespace corvane::host::win
