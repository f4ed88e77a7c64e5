// Dates as day serials since 1899-12-30 (proleptic Gregorian), read from text in the user's
// locale with its short date pattern and month names, and written with simple pattern codes.
//
// Sections: calendar arithmetic; locale facts (order, month names); reading; writing.
#include "host/Dates.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "host/HostError.h"
#include "host/LocaleData.h"

namespace corvane::host {
namespace {

// ---- Calendar arithmetic ------------------------------------------------------------------

// 1970-01-01 as a serial.
constexpr int64_t kUnixEpochSerial = 25569;

// Rounds towards negative infinity where plain division rounds towards zero: floorDiv(-1, 12) is
// -1, not 0. The calendar code needs this for years before 0 and for months below 1.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days from 1970-01-01 to a proleptic Gregorian date, valid for every year.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last. 1970-01-01 is thus handled as a day of year 1969.
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0; the 153 / 5 term yields the month lengths from March on
    // without a table. For 1 January it is (153 * 10 + 2) / 5 + 1 - 1 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years always have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, going through the same era, year of era and March-based day of
// year. Both must keep the same constants, or a date would not survive the trip through its
// serial.
void civilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes the leap days out of doe so that each year counts 365 days. The last term matters on
    // the final day of an era only: for 146096 the sum is 145999, which gives year 399; without it
    // 146000 would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

bool isLeapYear(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table unchecked; validDate tests that before it
// calls this.
int daysInMonth(int64_t y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

bool validDate(int64_t y, int64_t m, int64_t d) {
    return m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, int(m));
}

// ---- Locale facts -------------------------------------------------------------------------

struct LocaleFacts {
    DateOrder order = DateOrder::MonthDayYear;
    // Case-folded month names of the locale (full and abbreviated, format and stand-alone),
    // each with its month number.
    std::vector<std::pair<std::string, int>> monthNames;
};

std::string folded(std::string_view s) {
    std::string out = foldCase(s);
    // Abbreviations such as "janv." carry a dot that the date text may leave out.
    while (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

// Compares where the first day, month and year letters stand, skipping quoted text, so the d in "d
// 'de' MMMM y" counts once, at the front. "dd/MM/y" finds them at 0, 3 and 6 and gives day, month,
// year. A pattern that lacks one of the three falls back to month, day, year.
DateOrder orderOfPattern(std::string_view pattern) {
    int day = -1, month = -1, year = -1;
    bool quoted = false;
    for (int i = 0; i < int(pattern.size()); ++i) {
        const char c = pattern[size_t(i)];
        if (c == '\'') quoted = !quoted;
        if (quoted) continue;
        if (c == 'd' && day < 0) day = i;
        if ((c == 'M' || c == 'L') && month < 0) month = i;
        if (c == 'y' && year < 0) year = i;
    }
    if (day < 0 || month < 0 || year < 0) return DateOrder::MonthDayYear;
    if (year < month && year < day) return DateOrder::YearMonthDay;
    return day < month ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
}

LocaleFacts computeFacts(std::string_view name) {
    LocaleFacts facts;
    facts.order = orderOfPattern(shortDatePattern(name));
    for (const auto& [monthName, month] : monthNames(name)) {
        std::string n = folded(monthName);
        if (!n.empty()) facts.monthNames.emplace_back(std::move(n), month);
    }
    return facts;
}

// Facts are computed once for each locale name and kept until the program ends. The reference
// stays valid after the lock is released because map entries do not move and none is erased or
// changed here; dropping entries from the cache would break that. Other threads wait while a new
// locale is computed.
const LocaleFacts& factsFor(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, LocaleFacts, std::less<>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(std::string(name), computeFacts(name)).first;
    return it->second;
}

// English month names are always understood: a whole name or any beginning of at least three
// letters ("Mar", "Sept").
int englishMonth(std::string_view word) {
    static const char* names[] = {"january",   "february", "march",    "april",
                                  "may",       "june",     "july",     "august",
                                  "september", "october",  "november", "december"};
    // Three letters are enough to tell the twelve names apart, so at most one month can match. The
    // word must already be case-folded, as monthFromName does.
    if (word.size() < 3) return 0;
    for (int i = 0; i < 12; ++i) {
        std::string_view full = names[i];
        if (word.size() <= full.size() && full.substr(0, word.size()) == word) return i + 1;
    }
    return 0;
}

// Returns 1 to 12, or 0 for a word that names no month. English is tried first, so it wins where a
// locale uses the same word; the locale's own names must match whole, not by their beginning.
int monthFromName(std::string_view word, const LocaleFacts& facts) {
    const std::string key = folded(word);
    if (int m = englishMonth(key)) return m;
    for (const auto& [name, month] : facts.monthNames) {
        if (name == key) return month;
    }
    return 0;
}

// ---- Reading ------------------------------------------------------------------------------

struct Token {
    // A view into the text being parsed, so tokens must not outlive that text.
    std::string_view text;
    bool number;
    std::string_view separatorBefore;  // the separator characters since the previous token
};

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '/' || c == '-' || c == '.' || c == ',';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Splits at separators and also where digits meet other characters, so "5Mar2024" gives "5", "Mar"
// and "2024" with empty separators between them. Tokens are never empty, and separators at the end
// of the text are dropped.
std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const size_t sepStart = i;
        while (i < text.size() && isSeparator(text[i])) ++i;
        if (i == text.size()) break;
        const std::string_view sep = text.substr(sepStart, i - sepStart);
        const size_t start = i;
        const bool number = isDigit(text[i]);
        while (i < text.size() && !isSeparator(text[i]) && isDigit(text[i]) == number) ++i;
        tokens.push_back({text.substr(start, i - start), number, sep});
    }
    return tokens;
}

// The limit of nine digits keeps the value below 1000000000, so it also fits an int. The
// characters must be digits already; out is left alone when the length is refused.
bool toInt(std::string_view digits, int64_t& out) {
    if (digits.empty() || digits.size() > 9) return false;
    out = 0;
    for (char c : digits) out = out * 10 + (c - '0');
    return true;
}

// One- and two-digit years fall in 1930 to 2029.
int64_t fullYear(std::string_view digits, int64_t value) {
    // The number of digits decides, not the value: "24" is 2024 and "30" is 1930, but "0024" stays
    // year 24.
    if (digits.size() > 2) return value;
    return value < 30 ? 2000 + value : 1900 + value;
}

// The last step of each reader. It refuses days that do not exist, such as 2023-02-29, which
// makeDate would carry into March, and writes out only on success, so a failed reader leaves the
// caller's value alone for the next one.
bool finish(int64_t y, int64_t m, int64_t d, DateValue& out) {
    if (y < -9999 || y > 99999 || !validDate(y, m, d)) return false;
    out = makeDate(int(y), int(m), int(d));
    return true;
}

bool parseIso(std::string_view t, DateValue& out) {
    // yyyy-m-d with one- or two-digit month and day.
    auto tokens = tokenize(t);
    if (tokens.size() != 3 || tokens[0].text.size() != 4 || !tokens[0].separatorBefore.empty()) {
        return false;
    }
    for (size_t i = 0; i < 3; ++i) {
        if (!tokens[i].number || tokens[i].text.size() > (i == 0 ? 4u : 2u)) return false;
        if (i > 0 && tokens[i].separatorBefore != "-") return false;
    }
    int64_t y = 0, m = 0, d = 0;
    // The results can be ignored: each token is known to hold one to four digits.
    toInt(tokens[0].text, y);
    toInt(tokens[1].text, m);
    toInt(tokens[2].text, d);
    return finish(y, m, d, out);
}

// Expects exactly three number tokens, which parseDate has made sure of. "3/4/25" is 3 April 2025
// where the day comes first and 4 March 2025 where the month does.
bool parseNumeric(const std::vector<Token>& tokens, DateOrder order, DateValue& out) {
    // The two separators are one and the same character among / - . so "1-2/3" is no date.
    const std::string_view sep = tokens[1].separatorBefore;
    if (sep.size() != 1 || sep == "," || sep == " " || sep == "\t" ||
        tokens[2].separatorBefore != sep) {
        return false;
    }
    int64_t v[3];
    for (int i = 0; i < 3; ++i) {
        if (tokens[i].text.size() > 4 || !toInt(tokens[i].text, v[i])) return false;
    }
    // A four-digit first number can only be a year.
    if (tokens[0].text.size() > 2) order = DateOrder::YearMonthDay;
    int yi, mi, di;
    switch (order) {
        case DateOrder::DayMonthYear:
            di = 0, mi = 1, yi = 2;
            break;
        case DateOrder::MonthDayYear:
            mi = 0, di = 1, yi = 2;
            break;
        default:
            yi = 0, mi = 1, di = 2;
            break;
    }
    // Checked after the order is settled, since only then is it known which number may be longer
    // than two digits.
    if (tokens[size_t(mi)].text.size() > 2 || tokens[size_t(di)].text.size() > 2) return false;
    return finish(fullYear(tokens[size_t(yi)].text, v[yi]), v[mi], v[di], out);
}

// Expects three tokens with the month word at monthAt, which leaves two numbers. Unlike
// parseNumeric it does not look at the separators, so "March 5, 2024" and "5-Mar 2024" both read.
bool parseNamed(const std::vector<Token>& tokens, int month, size_t monthAt, DateOrder order,
                DateValue& out) {
    std::vector<const Token*> numbers;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (i != monthAt) numbers.push_back(&tokens[i]);
    }
    if (!numbers[0]->number || !numbers[1]->number) return false;
    // Which number is the year: the one with more than two digits, else the locale's order
    // (day before year unless the locale puts the year first).
    size_t yearAt;
    if (numbers[0]->text.size() > 2)
        yearAt = 0;
    else if (numbers[1]->text.size() > 2)
        yearAt = 1;
    else
        yearAt = order == DateOrder::YearMonthDay ? 0 : 1;
    // With two short numbers the order decides: "5 Mar 24" is 2024-03-05, but 2005-03-24 where the
    // year comes first. If both are long, as in "2024 Mar 2023", the day test below refuses the
    // text.
    const Token& yearTok = *numbers[yearAt];
    const Token& dayTok = *numbers[1 - yearAt];
    int64_t y, d;
    if (dayTok.text.size() > 2 || yearTok.text.size() > 4 || !toInt(yearTok.text, y) ||
        !toInt(dayTok.text, d)) {
        return false;
    }
    return finish(fullYear(yearTok.text, y), month, d, out);
}

// ---- Writing ------------------------------------------------------------------------------

void appendNumber(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    if (int(digits.size()) < width) out.append(size_t(width) - digits.size(), '0');
    out += digits;
}

// Setting bit 0x20 turns an ASCII capital into its small letter, so lower must be given as a small
// letter.
size_t runOf(std::string_view pattern, size_t at, char lower) {
    size_t n = 0;
    while (at + n < pattern.size() && (pattern[at + n] | 0x20) == lower) ++n;
    return n;
}

}  // namespace

DateValue makeDate(int year, int month, int day) {
    // Months outside 1 to 12 and days outside the month carry into the neighbouring ones.
    int64_t y = int64_t(year) + floorDiv(int64_t(month) - 1, 12);
    // Month 14 of 2023 becomes month 2 of 2024, and month 0 becomes month 12 of the year before.
    int64_t m = int64_t(month) - 1 - floorDiv(int64_t(month) - 1, 12) * 12 + 1;
    // The day is added to the serial of the first of the month, which is what makes it carry: day
    // 0 is the last day of the month before, and 30 February 2024 is 1 March.
    int64_t days = daysFromCivil(y, m, 1) + int64_t(day) - 1;
    return DateValue{double(days + kUnixEpochSerial)};
}

void splitDate(DateValue d, int& year, int& month, int& day) {
    // The whole part is the day, for dates before 1899-12-30 too (-1.25 is 1899-12-29, 6 am).
    double whole = std::isfinite(d.serial) ? std::trunc(d.serial) : 0.0;
    // Keeps the conversion to int64_t defined and the year, at most about 110000 either way,
    // within an int. An infinite or NaN serial has already become 0, which is 1899-12-30.
    whole = std::fmax(-4.0e7, std::fmin(4.0e7, whole));
    int64_t y, m, dd;
    civilFromDays(int64_t(whole) - kUnixEpochSerial, y, m, dd);
    year = int(y);
    month = int(m);
    day = int(dd);
}

std::string dateLocaleName() {
    return userLocaleName("LC_TIME");
}

DateOrder dateOrder(std::string_view localeName) {
    return factsFor(localeName).order;
}

bool parseDate(std::string_view text, DateValue& out) {
    return parseDate(text, out, dateLocaleName());
}

bool parseDate(std::string_view text, DateValue& out, std::string_view localeName) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return false;
    // Tried before the locale is looked up, so a date such as 2024-3-5 reads the same for every
    // user.
    if (parseIso(text, out)) return true;

    const std::vector<Token> tokens = tokenize(text);
    // Exactly three tokens are accepted, so a text that adds a weekday or a time of day is
    // refused, as is one that starts with a separator.
    if (tokens.size() != 3 || !tokens[0].separatorBefore.empty()) return false;
    const LocaleFacts& facts = factsFor(localeName);
    int month = 0;
    size_t monthAt = 0, words = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].number) continue;
        ++words;
        monthAt = i;
        month = monthFromName(tokens[i].text, facts);
    }
    if (words == 0) return parseNumeric(tokens, facts.order, out);
    // A single word is the only case in which month and monthAt describe the one month name; with
    // two words they hold the last one's result and are not used.
    if (words == 1 && month != 0) return parseNamed(tokens, month, monthAt, facts.order, out);
    return false;
}

// Reads the text in the user's locale like the two-argument parseDate, but reports a failure by
// throwing, for callers that cannot go on without a date.
DateValue dateFromText(std::string_view text) {
    DateValue d;
    if (!parseDate(text, d)) {
        throw HostError(err::TypeMismatch,
                        "Type mismatch: '" + std::string(text) + "' is not a date");
    }
    return d;
}

std::string formatDate(DateValue d, std::string_view pattern) {
    int year, month, day;
    splitDate(d, year, month, day);
    std::string out;
    size_t i = 0;
    // Codes are matched longest first and ignoring case ("MM" is the month, as date pickers
    // write it); any other character is copied.
    while (i < pattern.size()) {
        const char c = char(pattern[i] | 0x20);
        if (c == 'y') {
            const size_t n = runOf(pattern, i, 'y');
            if (n >= 4) {
                appendNumber(out, year, 4);
                i += 4;
                continue;
            }
            if (n >= 2) {
                // The second remainder keeps the two digits positive for years before 0: year -5
                // gives 95.
                appendNumber(out, ((year % 100) + 100) % 100, 2);
                i += 2;
                continue;
            }
        } else if (c == 'm' || c == 'd') {
            // At most two letters are taken at a time, and their number is also the width: in
            // March "M" writes 3 and "MM" writes 03.
            const size_t n = runOf(pattern, i, c) >= 2 ? 2 : 1;
            appendNumber(out, c == 'm' ? month : day, int(n));
            i += n;
            continue;
        }
        // Reached by a lone y too, which is copied as it stands. Each path through the loop moves
        // i forward, so it ends.
        out += pattern[i++];
    }
    return out;
}

}  // namespace corvane::host
