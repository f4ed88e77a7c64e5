// The library's own version, compiled in from the same numbers as the installed header.
#include "corvane/Version.h"

namespace corvane {

const char* version() {
    return CORVANE_VERSION_STRING;
}

}  // namespace corvane
