// Fuzz target: reading dates from text in a few locales and writing them with patterns. The
// input is a locale choice, eight bytes of a date serial (any double, NaN and infinities
// included), then the text to read and, after a NUL byte, the pattern to write with. A date
// that reads comes back the same from its ISO form; writing never fails and writes at most two
// characters for each character of the pattern.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "host/Dates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace corvane;
    static const char* const locales[] = {"C",           "en_US.UTF-8", "en_GB.UTF-8",
                                          "de_DE.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8",
                                          "hu_HU.UTF-8", "ru_RU.UTF-8"};
    fuzz::FuzzInput in(data, size);
    const char* locale = locales[in.pick(std::size(locales))];
    const host::DateValue given{in.rawDouble()};
    const std::string rest = in.rest();
    const std::vector<std::string_view> parts = fuzz::splitAtNul(rest, 2);
    const std::string_view text = parts[0];
    const std::string_view pattern = parts.size() > 1 ? parts[1] : std::string_view("dd/mm/yyyy");

    host::dateOrder(locale);
    host::DateValue read;
    if (host::parseDate(text, read, locale)) {
        // Dates are read as whole days.
        int year, month, day;
        host::splitDate(read, year, month, day);
        if (read.serial != host::makeDate(year, month, day).serial) __builtin_trap();
        host::DateValue again;
        if (!host::parseDate(host::isoDate(read), again, locale) || !(again == read)) {
            __builtin_trap();
        }
        host::formatDate(read, pattern);
    }
    // A one-letter day or month code writes at most two digits and "yyyy" at most seven
    // characters (a sign and six digits for the farthest serials); other characters are copied.
    if (host::formatDate(given, pattern).size() > 2 * pattern.size()) __builtin_trap();
    return 0;
}
