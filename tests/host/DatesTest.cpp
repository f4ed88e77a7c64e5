// Date serials, reading dates in several locales' short date orders and month names, and the
// pattern codes of formatDate.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ScratchFolder.h"
#include "host/Dates.h"
#include "host/HostError.h"

using namespace corvane::host;

namespace {

std::string iso(DateValue d) {
    return isoDate(d);
}

}  // namespace

TEST(Dates, SerialsCountDaysFrom18991230) {
    struct Case {
        int y, m, d;
        double serial;
    };
    // The row for 1 March 1900 fixes the leap rule: 1 January is 2, and 31 days of January and 28
    // of February later comes 61, with no 29 February counted. The rows for the years 100 and 9999
    // try dates far from the epoch on both sides.
    const Case cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 29, -1},      {1900, 1, 1, 2},      {1900, 3, 1, 61},
        {1970, 1, 1, 25569},  {2000, 1, 1, 36526},     {2000, 2, 29, 36585}, {2024, 3, 5, 45356},
        {100, 1, 1, -657434}, {9999, 12, 31, 2958465},
    };
    for (const Case& c : cases) {
        // Exact comparison is right here, as whole days of this size have an exact double.
        EXPECT_EQ(makeDate(c.y, c.m, c.d).serial, c.serial) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        splitDate(DateValue{c.serial}, y, m, d);
        EXPECT_EQ(std::tie(y, m, d), std::tie(c.y, c.m, c.d)) << c.serial;
    }
}

TEST(Dates, SplitUndoesMakeForEveryDayOfFourCenturies) {
    // 1700 to 2100 spans the century rules (1700, 1800, 1900 and 2100 are no leap years, 2000 is).
    const int64_t first = int64_t(makeDate(1700, 1, 1).serial);
    const int64_t last = int64_t(makeDate(2100, 12, 31).serial);
    // The day before the first serial, so that the first round passes the same check as the
    // others, by its step into a new year.
    int prevY = 1699, prevM = 12, prevD = 31;
    for (int64_t s = first; s <= last; ++s) {
        int y, m, d;
        splitDate(DateValue{double(s)}, y, m, d);
        // Stops at the first wrong day; going on could print a failure for each of some 146,000
        // serials.
        ASSERT_EQ(makeDate(y, m, d).serial, double(s));
        // Consecutive serials are consecutive calendar days.
        const bool nextDay = (y == prevY && m == prevM && d == prevD + 1) ||
                             (y == prevY && m == prevM + 1 && d == 1) ||
                             (y == prevY + 1 && m == 1 && d == 1 && prevM == 12);
        ASSERT_TRUE(nextDay) << y << "-" << m << "-" << d;
        prevY = y, prevM = m, prevD = d;
    }
    // 1900 has no 29 February, so the day carries into March, while 2000 has one and keeps it.
    EXPECT_EQ(iso(makeDate(1900, 2, 29)), "1900-03-01");
    EXPECT_EQ(iso(makeDate(2000, 2, 29)), "2000-02-29");
}

TEST(Dates, MakeCarriesOutOfRangeMonthsAndDays) {
    EXPECT_EQ(iso(makeDate(2023, 13, 1)), "2024-01-01");
    // Month 0 is the December before, and counting on downwards month -11 is the January of that
    // earlier year.
    EXPECT_EQ(iso(makeDate(2024, 0, 15)), "2023-12-15");
    EXPECT_EQ(iso(makeDate(2024, -11, 1)), "2023-01-01");
    // Day 0 is the last day of the month before, here 29 February of a leap year. Day 366 of
    // January runs through the whole leap year to its last day.
    EXPECT_EQ(iso(makeDate(2024, 3, 0)), "2024-02-29");
    EXPECT_EQ(iso(makeDate(2024, 1, 366)), "2024-12-31");
}

TEST(Dates, TimeOfDayDoesNotMoveTheDate) {
    // Before the epoch the whole part is still the day: -1.25 is 1899-12-29 at six.
    EXPECT_EQ(iso(DateValue{-1.25}), "1899-12-29");
    // The time is cut off, not rounded: 45356.999 would otherwise become the next day.
    EXPECT_EQ(iso(DateValue{45356.999}), "2024-03-05");
    // The whole part of -0.5 is 0, the epoch itself. Rounding down would give -1 and so the day
    // before, just as it would turn -1.25 into 1899-12-28.
    EXPECT_EQ(iso(DateValue{-0.5}), "1899-12-30");
}

TEST(Dates, LocaleShortDateOrder) {
    struct Case {
        const char* locale;
        DateOrder order;
    };
    // The country decides along with the language, as en_US and en_GB differ, and an encoding or
    // an @ modifier after the name changes nothing. C and POSIX take the American order.
    const Case cases[] = {
        {"en_US.UTF-8", DateOrder::MonthDayYear}, {"C", DateOrder::MonthDayYear},
        {"POSIX", DateOrder::MonthDayYear},       {"en_GB.UTF-8", DateOrder::DayMonthYear},
        {"de_DE@euro", DateOrder::DayMonthYear},  {"fr_FR", DateOrder::DayMonthYear},
        {"ja_JP.UTF-8", DateOrder::YearMonthDay}, {"zh_CN", DateOrder::YearMonthDay},
    };
    for (const Case& c : cases) EXPECT_EQ(dateOrder(c.locale), c.order) << c.locale;
}

TEST(Dates, ParseTable) {
    struct Case {
        const char* text;
        const char* locale;
        const char* expected;  // yyyy-mm-dd, or null for no date
    };
    // A four-digit number in front is the year in any locale, so 2024/03/05 reads alike in en_GB.
    // Otherwise the locale's order is final: 31/12/2024 in en_US is no date, not a second try with
    // the day first. Both separators must be the same, blanks alone don't separate three numbers,
    // and a shortened month name needs more than two letters, so "Ma" is refused.
    const Case cases[] = {
        // ISO is read the same in every locale.
        {"2024-03-05", "en_US", "2024-03-05"},
        {"2024-03-05", "en_GB", "2024-03-05"},
        {"2024-3-5", "de_DE", "2024-03-05"},
        {"  2024-03-05\t", "en_US", "2024-03-05"},
        // The short date order decides what 03/05 means.
        {"03/05/2024", "en_US", "2024-03-05"},
        {"03/05/2024", "en_GB", "2024-05-03"},
        {"05.03.2024", "de_DE", "2024-03-05"},
        {"5-3-2024", "fr_FR", "2024-03-05"},
        {"24/3/5", "ja_JP", "2024-03-05"},
        {"2024/03/05", "en_GB", "2024-03-05"},
        {"3/5/2024", "C", "2024-03-05"},
        // Two-digit years fall in 1930 to 2029.
        {"1/2/29", "en_US", "2029-01-02"},
        {"1/2/30", "en_US", "1930-01-02"},
        {"1/2/00", "en_US", "2000-01-02"},
        // Month names: English everywhere, the locale's own too.
        {"March 5, 2024", "en_US", "2024-03-05"},
        {"5 March 2024", "en_GB", "2024-03-05"},
        {"5-Sep-24", "en_US", "2024-09-05"},
        {"Sept 5 2024", "de_DE", "2024-09-05"},
        {"2024 mar 5", "en_GB", "2024-03-05"},
        {"5. März 2024", "de_DE", "2024-03-05"},
        {"5 MÄRZ 2024", "de_DE", "2024-03-05"},
        {"5 janv. 2024", "fr_FR", "2024-01-05"},
        {"5 décembre 2024", "fr_FR", "2024-12-05"},
        // Not dates.
        {"", "en_US", nullptr},
        {"   ", "en_US", nullptr},
        {"2024-02-30", "en_US", nullptr},
        {"2023-02-29", "en_US", nullptr},
        {"2024-13-01", "en_US", nullptr},
        {"2024-03", "en_US", nullptr},
        {"31/12/2024", "en_US", nullptr},
        {"12/31/2024", "en_GB", nullptr},
        {"1-2/2024", "en_US", nullptr},
        {"1/2/3/4", "en_US", nullptr},
        {"/1/2/2024", "en_US", nullptr},
        {"1 2 2024", "en_US", nullptr},
        {"5 Foo 2024", "en_US", nullptr},
        {"5 Ma 2024", "en_US", nullptr},
        {"March April 2024", "en_US", nullptr},
        {"5th March 2024", "en_GB", nullptr},
        {"5 März 2024", "en_US", nullptr},
        {"hello", "en_US", nullptr},
        {"1/2/123456", "en_US", nullptr},
    };
    for (const Case& c : cases) {
        // Starts from a day that no row expects, so a parse that reports success without storing
        // its result shows up in the comparison.
        DateValue d{-999};
        const bool ok = parseDate(c.text, d, c.locale);
        if (c.expected) {
            EXPECT_TRUE(ok) << "'" << c.text << "' in " << c.locale;
            // The date is compared after a successful parse alone; a failed one is already
            // reported above, and the table goes on with its next row.
            if (ok) {
                EXPECT_EQ(iso(d), c.expected) << "'" << c.text << "' in " << c.locale;
            }
        } else {
            EXPECT_FALSE(ok) << "'" << c.text << "' in " << c.locale << " read as " << iso(d);
        }
    }
}

#ifdef _WIN32
// The user's locale is the system's (the test runs start Wine as US English): its short date
// order reads a numeric date.
TEST(Dates, UserLocaleIsTheSystems) {
    EXPECT_EQ(dateLocaleName(), "en-US");
    EXPECT_EQ(iso(dateFromText("03/05/2024")), "2024-03-05");
    // Text that is no date is a type mismatch, and the message must quote the text that could not
    // be read.
    try {
        dateFromText("soon");
        ADD_FAILURE() << "no error";
    } catch (const HostError& e) {
        EXPECT_EQ(e.number(), err::TypeMismatch);
        EXPECT_NE(e.description().find("soon"), std::string::npos);
    }
}
#else
TEST(Dates, UserLocaleComesFromTheEnvironment) {
    corvane::test::ScratchFolder env;
    // All three variables are cleared first, because one inherited from the environment of the
    // test run could outrank those set below.
    env.setEnv("LC_ALL", std::nullopt);
    env.setEnv("LC_TIME", std::nullopt);
    env.setEnv("LANG", std::nullopt);
    EXPECT_EQ(dateLocaleName(), "C");
    // The variables are set from the weakest to the strongest, and the earlier ones stay: LC_TIME
    // must win over LANG, and LC_ALL over both.
    env.setEnv("LANG", "en_GB.UTF-8");
    EXPECT_EQ(dateLocaleName(), "en_GB.UTF-8");
    // The same text read before and after the next change gives 3 May and then 5 March, so the
    // environment is consulted again and the first locale is not kept.
    EXPECT_EQ(iso(dateFromText("03/05/2024")), "2024-05-03");
    env.setEnv("LC_TIME", "en_US.UTF-8");
    EXPECT_EQ(iso(dateFromText("03/05/2024")), "2024-03-05");
    env.setEnv("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(dateLocaleName(), "de_DE.UTF-8");
    // With the day first in German, this is 3 May, although LC_TIME still names the American
    // locale.
    EXPECT_EQ(iso(dateFromText("03.05.2024")), "2024-05-03");

    try {
        dateFromText("soon");
        ADD_FAILURE() << "no error";
    } catch (const HostError& e) {
        EXPECT_EQ(e.number(), err::TypeMismatch);
        EXPECT_NE(e.description().find("soon"), std::string::npos);
    }
}
#endif

TEST(Dates, FormatTable) {
    struct Case {
        DateValue date;
        const char* pattern;
        const char* expected;
    };
    // One date with a single-digit day and month and one with two digits: the first tells "d" from
    // "dd", which adds the zero, and the second shows that "d" doesn't cut a digit off.
    const DateValue march5 = makeDate(2024, 3, 5);
    const DateValue dec25 = makeDate(1987, 12, 25);
    // Codes work in either case, and a character that belongs to no code is copied as it stands, a
    // lone y included. Years are padded too: 987 gives "0987" and 2005 gives "05". A time of day
    // in the serial leaves the result unchanged.
    const Case cases[] = {
        {march5, "yyyy-mm-dd", "2024-03-05"},
        {march5, "d/m/yy", "5/3/24"},
        {dec25, "d/m/yy", "25/12/87"},
        {march5, "dd.mm.yyyy", "05.03.2024"},
        {march5, "DD/MM/YYYY", "05/03/2024"},
        // Longest code first, then what is left: "ddd" is "dd" and "d", "yyy" is "yy" and a y.
        {march5, "ddd", "055"},
        {march5, "mmm", "033"},
        {march5, "yyy", "24y"},
        {march5, "yyyyy", "2024y"},
        {march5, "y", "y"},
        {march5, "[dd] (mm) # yyyy!", "[05] (03) # 2024!"},
        {march5, "", ""},
        {makeDate(987, 6, 1), "yyyy", "0987"},
        {makeDate(2005, 1, 1), "yy", "05"},
        {DateValue{45356.75}, "yyyy-mm-dd", "2024-03-05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatDate(c.date, c.pattern), c.expected) << c.pattern;
    }
}

TEST(Dates, FormatThenParseGivesTheSameDay) {
    for (const char* locale : {"en_US", "en_GB", "ja_JP"}) {
        // Chooses the pattern that writes the fields in the order the locale reads them.
        // Four-digit years keep the century out of question.
        const char* pattern = dateOrder(locale) == DateOrder::MonthDayYear   ? "mm/dd/yyyy"
                              : dateOrder(locale) == DateOrder::DayMonthYear ? "dd/mm/yyyy"
                                                                             : "yyyy/mm/dd";
        for (DateValue d : {makeDate(1930, 1, 1), makeDate(2024, 2, 29), makeDate(2029, 12, 31)}) {
            DateValue back;
            // Stops here on failure, as there would be no parsed date to compare in the next line.
            ASSERT_TRUE(parseDate(formatDate(d, pattern), back, locale)) << locale;
            EXPECT_EQ(back, d) << locale << " " << iso(d);
        }
    }
}
