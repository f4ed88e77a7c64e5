// Dates: read from text in the user's locale (ISO yyyy-mm-dd always, the locale's short date
// order, month names) and written with the pattern codes d, dd, m, mm, yy, yyyy, every other
// character literal.
#pragma once

#include <string>
#include <string_view>

#include "host/Variant.h"

namespace corvane::host {

DateValue makeDate(int year, int month, int day);
void splitDate(DateValue d, int& year, int& month, int& day);

// The order of day, month and year in a locale's short date.
enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// The locale dates are read in: LC_ALL, else LC_TIME, else LANG ("C" when none is set); on
// Windows the user's default locale.
std::string dateLocaleName();
// The short date order of a locale name such as "en_GB.UTF-8" or "de_DE".
DateOrder dateOrder(std::string_view localeName);

// False when the text is no date.
bool parseDate(std::string_view text, DateValue& out);
// As parseDate, in the named locale instead of the user's.
bool parseDate(std::string_view text, DateValue& out, std::string_view localeName);
// As parseDate, error 13 when the text is no date.
DateValue dateFromText(std::string_view text);

std::string formatDate(DateValue d, std::string_view pattern);
inline std::string isoDate(DateValue d) {
    return formatDate(d, "yyyy-mm-dd");
}

}  // namespace corvane::host
