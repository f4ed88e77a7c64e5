// The design element a theme slot or colour names.
#include "theme/ThemeLoading.h"

#include <string>

namespace corvane::theme {

host::Element& designElement(host::Surface& s, std::string_view name) {
    const std::string key(name);
    return s.hasSingle(key) ? s.single(key) : s.array(key)[0];
}

}  // namespace corvane::theme
