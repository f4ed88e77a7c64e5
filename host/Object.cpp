// Default late-bound members: every member is unknown until a subclass offers it.
#include "host/Object.h"

#include "host/HostError.h"

namespace corvane::host {

Variant Object::get(std::string_view name, const Args&) {
    unsupported(name);
}

void Object::put(std::string_view name, const Variant&) {
    unsupported(name);
}

Variant Object::call(std::string_view name, Args&) {
    unsupported(name);
}

void Object::unsupported(std::string_view name) const {
    throw HostError(err::MemberNotSupported,
                    "Object doesn't support this property or method: " + std::string(name),
                    typeName());
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x == y) continue;  // names are mostly given as they are spelled
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace corvane::host
