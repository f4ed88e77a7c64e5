// Which user locales a test can select. On POSIX the user's locale is read from LC_ALL and its
// kin, which a test sets; on Windows it is the system's user locale, which a running program
// cannot change: the test runs start Wine with LC_ALL=C, which makes it US English.
#pragma once

#include <string_view>

namespace corvane::test {

inline bool userLocaleCanBe(std::string_view name) {
#ifdef _WIN32
    return name == "C" || name.starts_with("C.") || name.starts_with("en_US");
#else
    (void)name;
    return true;
#endif
}

}  // namespace corvane::test
