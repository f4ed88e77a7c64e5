// The one failure of the binding: an entry that does not match its function.
#include "host/DispatchBinding.h"

namespace corvane::host::bind::detail {

void badEntry(const std::string& member, const std::string& what) {
    throw std::logic_error("dispatch table entry " + member + ": " + what);
}

}  // namespace corvane::host::bind::detail
