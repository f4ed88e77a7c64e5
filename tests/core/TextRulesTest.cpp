// Text rules: tokens, one-based lists, list lookups, caption normalising, the numeric test and
// the permission rule, including their locale-dependent parts.
#include "core/TextRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace corvane::core {
namespace {

using Entries = std::vector<std::string>;

// Sets locale variables for one scope and puts the previous values back afterwards.
class LocaleEnvironment {
public:
    explicit LocaleEnvironment(
        std::initializer_list<std::pair<const char*, const char*>> values = {}) {
        for (const char* var : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LANG", "LANGUAGE"}) {
            const char* old = std::getenv(var);
            saved_.push_back({var, old ? std::optional<std::string>(old) : std::nullopt});
            unsetenv(var);
        }
        for (const auto& [var, value] : values) setenv(var, value, 1);
    }
    ~LocaleEnvironment() {
        for (const auto& [var, value] : saved_) {
            if (value) {
                setenv(var, value->c_str(), 1);
            } else {
                unsetenv(var);
            }
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The rules that read the user's locale run under a fixed, neutral one so that the machine's
// settings cannot change the results.
class TextRules : public ::testing::Test {
    LocaleEnvironment neutral_{{"LC_ALL", "C.UTF-8"}};
};

TEST_F(TextRules, SplitOneBasedKeepsEmptyPiecesAndHonoursFixedCounts) {
    const struct {
        const char* text;
        const char* separator;
        int fixedCount;
        int ubound;
        Entries entries;  // entry 0 included
    } cases[] = {
        {"a,b,,c", ",", -1, 4, {"", "a", "b", "", "c"}},
        {"", ",", -1, 0, {""}},
        {",", ",", -1, 2, {"", "", ""}},
        {" a , b ", ",", -1, 2, {"", " a ", " b "}},  // pieces are not trimmed
        {"a::b:c", "::", -1, 2, {"", "a", "b:c"}},
        {"a,b,c", ",", 2, 2, {"", "a", "b"}},
        {"a", ",", 3, 3, {"", "a", "", ""}},
        {"", ",", 2, 2, {"", "", ""}},
        {"a,b", ",", 0, 0, {""}},
        {"a,b", ",", -7, 2, {"", "a", "b"}},  // only -1 means "no fixed count"; others are ignored
        {"a,b\u00FDc", "", -1, 2, {"", "a,b", "c"}},  // empty separator: U+00FD
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.separator + " / " +
                     std::to_string(c.fixedCount));
        TextList list{7, {"stale"}};
        EXPECT_EQ(SplitOneBased(c.text, c.separator, c.fixedCount, list), c.ubound);
        EXPECT_EQ(list.lbound, 0);
        EXPECT_EQ(list.ubound(), c.ubound);
        EXPECT_EQ(list.entries, c.entries);
    }
}

TEST_F(TextRules, JoinRangeTrimsEntriesOneToUboundAndSkipsEntryZero) {
    const struct {
        const char* name;
        TextList list;
        const char* separator;
        const char* joined;
    } cases[] = {
        {"entry 0 unused, each entry trimmed", {0, {"zero", " a ", "b  ", ""}}, "-", "a-b-"},
        {"upper bound 0", {0, {"zero"}}, "-", ""},
        {"no entries", {0, {}}, "-", ""},
        {"separator between entries only", {0, {"", "x"}}, ";", "x"},
        {"multi-character separator", {0, {"", "a", "b"}}, " - ", "a - b"},
        {"empty separator uses U+00FD", {0, {"", "a", "b"}}, "", "a\u00FDb"},
        {"lower bound above 1", {2, {"x", " y"}}, "|", "x|y"},
        {"lower bound below 0", {-1, {"m", "zero", "one"}}, "|", "one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JoinRange(c.list, c.separator), c.joined);
    }
    EXPECT_EQ(JoinRange(nullptr, "-"), "");
}

TEST_F(TextRules, FindInListWalksAnyBoundsComparingLowerCase) {
    const TextList list{5, {"Alpha", " beta", "GAMMA", "", "Straße", "ÉTÉ", "gamma"}};
    const struct {
        const char* probe;
        int index;
    } cases[] = {
        {"alpha", 5},    {" ALPHA  ", 5},  // the probe is trimmed
        {"gamma", 7},                      // the first match wins
        {"beta", -1},    {" beta", -1},    // entries are not trimmed
        {"", 8},         {"   ", 8},       // an empty probe finds an empty entry
        {"STRASSE", -1}, {"straße", 9},    // lower-casing, not case folding
        {"été", 10},     {"Delta", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.probe);
        EXPECT_EQ(FindInList(list, c.probe), c.index);
    }
    EXPECT_EQ(FindInList(TextList{}, ""), -1);
    EXPECT_EQ(FindInList(TextList{-3, {"x", "y"}}, "Y"), -2);
}

TEST_F(TextRules, ListPositionIsOneBased) {
    const struct {
        const char* listText;
        const char* text;
        const char* separator;
        int position;
    } cases[] = {
        {"save;Print", "print", ";", 2},
        {"save;Print", "SAVE", ";", 1},
        {"save;Print", "open", ";", 0},
        {"", "", ";", 0},  // an empty list text has no entries, not one empty entry
        {"a;;b", "", ";", 2},
        {"a\u00FDb", "B", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.listText) + " / " + c.text);
        EXPECT_EQ(ListPosition(c.listText, c.text, c.separator), c.position);
    }
}

TEST_F(TextRules, TokenTakesTrimmedPiecesFromEitherEnd) {
    const struct {
        const char* text;
        int number;
        const char* separator;
        const char* token;
    } cases[] = {
        {"a_b_c", 2, "_", "b"},   {"a_b_c", 5, "_", ""},   {"a", -2, "_", ""},
        {"x - y", -1, "-", "y"},  {"", 1, "_", ""},        {"", -1, "_", ""},
        {"a_b_c", -1, "_", "c"},  {"a_b_c", -2, "_", "b"}, {"a_b_c", 3, "_", "c"},
        {"a_b_c", 0, "_", ""},    {"a_b_c", -3, "_", ""},  {" a _b", 1, "_", "a"},
        {"a_", -1, "_", ""},      {"a_b", 1, "", "a_b"},  // the fallback separator does not occur
        {"a\u00FDb", 2, "", "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.number));
        EXPECT_EQ(Token(c.text, c.number, c.separator), c.token);
    }
}

TEST_F(TextRules, NormalizeCaptionProperCasesEveryPiece) {
    const struct {
        const char* caption;
        const char* normalized;
    } cases[] = {
        {"  new  file ", "New  File"},
        {"PDF export", "Pdf Export"},
        {"file\\open | recent", "File\\Open|Recent"},
        {"o'neil", "O'neil"},
        {"3d view", "3d View"},
        {"", ""},
        {"   ", ""},
        {"\\", "\\"},
        {"a|", "A|"},
        {"a\\\\b", "A\\\\B"},  // empty pieces stay
        {"  x  \\  y  ", "X\\Y"},
        {"a|  b  |c", "A|B|C"},
        {"half-time.score", "Half-time.score"},
        {"tab\tSTOP\rx", "Tab\tStop\rX"},
        {"ÉCOLE normale", "École Normale"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(NormalizeCaption(c.caption, "\\"), c.normalized);
    }
}

TEST_F(TextRules, ProperCaseStartsWordsAfterControlCharactersAndSpacesOnly) {
    const struct {
        std::string text;
        std::string proper;
    } cases[] = {
        {"one\ttwo\nthree\vfour\ffive\rsix seven", "One\tTwo\nThree\vFour\fFive\rSix Seven"},
        {std::string("a\0b", 3), std::string("A\0B", 3)},
        {"a\u00A0b", "A\u00A0b"},  // a no-break space does not start a word
        {"x(y) z_w", "X(y) Z_w"},
        {"\u01C6ungla", "\u01C5ungla"},                          // the digraph takes its title form
        {"\U00010428x \U00010400Y", "\U00010400x \U00010400y"},  // outside the basic plane
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(properCase(c.text), c.proper);
    }
}

TEST(TextRulesLocale, CaseMappingFollowsTheLocale) {
    EXPECT_EQ(lowerCase("TITLE", "tr_TR.UTF-8"), "t\u0131tle");  // dotless ı
    EXPECT_EQ(lowerCase("TITLE", "en_US.UTF-8"), "title");
    EXPECT_EQ(properCase("istanbul ILIK", "tr_TR"),
              "\u0130stanbul Il\u0131k");  // İstanbul Ilık
    EXPECT_EQ(properCase("istanbul ILIK", "C"), "Istanbul Ilik");
    // Digraph letters have a title-case form of their own.
    EXPECT_EQ(properCase("\u01C6em \u01C4EM", "C"), "\u01C5em \u01C5em");

#ifndef _WIN32
    // The user's locale comes from the environment (on Windows from the system).
    LocaleEnvironment turkish{{"LANG", "tr_TR.UTF-8"}};
    EXPECT_EQ(lowerCase("I"), "\u0131");
    EXPECT_EQ(NormalizeCaption("izmir", "\\"), "\u0130zmir");
    EXPECT_EQ(FindInList(TextList{0, {"KIR"}}, "kır"), 0);
    EXPECT_EQ(FindInList(TextList{0, {"KIR"}}, "kir"), -1);
#endif
}

// A case key is the text lower-cased in the key's locale, so keys are equal exactly when the
// lower-cased texts are: not folded, context-sensitive where the mapping is, and bad bytes all
// the replacement character.
TEST(TextRulesLocale, CaseKeysAreTheLowerCaseOfTheirLocale) {
    const struct {
        const char* locale;
        std::string a, b;
        bool same;
        // ICU's full, context-sensitive mappings: the Windows locale functions map one code
        // point at a time, so there a final sigma stays "σ" and "İ" becomes a plain "i".
        bool fullMapping = false;
    } cases[] = {
        {"C", "Recent", "RECENT", true},
        {"C", "STRASSE", "stra\u00DFe", false},
        {"C", "\u212A", "k", true},                         // the Kelvin sign
        {"C", "\u039F\u03A3", "\u03BF\u03C2", true, true},  // final sigma at the end
        {"C", "\u03A3\u039F", "\u03C3\u03BF", true},        // ... and not elsewhere
        {"C", "\xFF", "\xFE", true},                        // both U+FFFD
        {"C", "\u0130", "i", false, true},                  // "i" and a combining dot
        {"tr_TR.UTF-8", "\u0130NFO", "info", true},
        {"tr_TR.UTF-8", "INFO", "\u0131nfo", true},
        {"tr_TR.UTF-8", "INFO", "info", false},
        {"az_AZ", "I", "\u0131", true},
        {"lt_LT", "\u00CC", "i\u0307\u0300", true, true},
        {"de_DE@euro", "\u00C4", "\u00E4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.a + " / " + c.b);
#ifdef _WIN32
        if (c.fullMapping) continue;
#endif
        const CaseKeys keys(c.locale);
        EXPECT_EQ(keys.key(c.a), lowerCase(c.a, c.locale));
        EXPECT_EQ(keys.key(c.b), lowerCase(c.b, c.locale));
        EXPECT_EQ(keys.key(c.a) == keys.key(c.b), c.same);
    }
}

#ifndef _WIN32
// The user's locale is read when the keys are made; later keys follow a changed environment.
// (On Windows the user's locale is the system's, which no environment variable changes.)
TEST(TextRulesLocale, CaseKeysReadTheEnvironmentWhenMade) {
    std::optional<CaseKeys> turkish;
    {
        LocaleEnvironment env{{"LANG", "tr_TR.UTF-8"}};
        turkish.emplace();
    }
    LocaleEnvironment env{{"LC_ALL", "en_US.UTF-8"}};
    EXPECT_EQ(turkish->key("I"), "\u0131");
    EXPECT_EQ(CaseKeys().key("I"), "i");
}

TEST(TextRulesLocale, LocaleNamesComeFromTheEnvironmentInPosixOrder) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> env;
        const char* caseLocale;
        const char* numberLocale;
    } cases[] = {
        {"nothing set", {}, "C", "C"},
        {"LANG only", {{"LANG", "de_DE.UTF-8"}}, "de_DE.UTF-8", "de_DE.UTF-8"},
        {"categories over LANG",
         {{"LANG", "de_DE"}, {"LC_CTYPE", "tr_TR"}, {"LC_NUMERIC", "fr_FR"}},
         "tr_TR",
         "fr_FR"},
        {"LC_ALL over all",
         {{"LC_ALL", "C"}, {"LC_NUMERIC", "fr_FR"}, {"LANG", "de_DE"}},
         "C",
         "C"},
        {"empty values count as unset", {{"LC_ALL", ""}, {"LANG", "fr_FR"}}, "fr_FR", "fr_FR"},
        {"a longer name is another variable",
         {{"LANGUAGE", "fr_FR"}, {"LANG", "de_DE"}},
         "de_DE",
         "de_DE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocaleEnvironment env;
        for (const auto& [var, value] : c.env) setenv(var, value, 1);
        EXPECT_EQ(caseLocaleName(), c.caseLocale);
        EXPECT_EQ(numberLocaleName(), c.numberLocale);
    }
}

// Every change between two reads is seen, also one made in place to a string given to putenv.
TEST(TextRulesLocale, LocaleNamesFollowEveryChangeOfTheEnvironment) {
    LocaleEnvironment env{{"LANG", "de_DE"}};
    EXPECT_EQ(caseLocaleName(), "de_DE");
    static char entry[] = "LC_ALL=fr_FR";
    ASSERT_EQ(putenv(entry), 0);
    EXPECT_EQ(caseLocaleName(), "fr_FR");
    std::memcpy(entry + 7, "tr_TR", 5);
    EXPECT_EQ(caseLocaleName(), "tr_TR");
    entry[7] = '\0';  // an empty value counts as unset
    EXPECT_EQ(caseLocaleName(), "de_DE");
    unsetenv("LC_ALL");
    setenv("LANG", "fr_FR", 1);
    EXPECT_EQ(caseLocaleName(), "fr_FR");
    EXPECT_EQ(numberLocaleName(), "fr_FR");
}
#endif

TEST(TextRulesLocale, IsNumericReadsTheLocaleNotation) {
    const struct {
        const char* locale;
        const char* text;
        bool numeric;
    } cases[] = {
        {"C", "12", true},
        {"C", " -1.5e3 ", true},
        {"C", "+.5", true},
        {"C", "1.", true},
        {"C", "1,234.5", true},
        {"C", "\t7\t", true},
        {"C", "&HFF", true},
        {"C", "&o17", true},
        {"C", " &H1F& ", true},
        {"C", "", false},
        {"C", "   ", false},
        {"C", "-", false},
        {"C", ".", false},
        {"C", "&H", false},
        {"C", "&O8", false},
        {"C", "&HFG", false},
        {"C", "1e", false},
        {"C", "e5", false},
        {"C", "1.2.3", false},
        {"C", "1 2", false},
        {"C", ",5", false},     // a group separator needs a digit before it
        {"C", "1,", false},     // and after it
        {"C", "1.5,3", false},  // groups only in the whole part
        {"C", "1e5,3", false},
        {"C", "abc", false},
        {"C", "12abc", false},
        {"de_DE.UTF-8", "1,5", true},
        {"de_DE.UTF-8", "1.234,5", true},
        {"de_DE.UTF-8", "2,5E-3", true},
        {"de_DE.UTF-8", "-0,25", true},
        {"de_DE.UTF-8", "1,2,3", false},
        {"de_DE.UTF-8", "1,5.3", false},
        {"de_DE.UTF-8", "&H10", true},
        {"fr_FR", "1 234,5", true},
        {"fr_FR", "1\u202F234", true},  // narrow no-break space
        {"fr_FR", "1\u00A0234", true},  // no-break space
        {"fr_FR", "1.5", false},
        {"fr_FR", "2,5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " / " + c.text);
        EXPECT_EQ(IsNumeric(c.text, c.locale), c.numeric);
    }

#ifndef _WIN32
    // The user's locale comes from the environment.
    LocaleEnvironment french{{"LC_NUMERIC", "fr_FR.UTF-8"}, {"LANG", "en_US.UTF-8"}};
    EXPECT_FALSE(IsNumeric("1.5"));
    EXPECT_TRUE(IsNumeric("2,5"));
#endif
}

TEST_F(TextRules, IsPermittedAppliesTheListAndThePortfolioForms) {
    const struct {
        host::Flag usePermissions;
        const char* permissions;
        const char* identifier;
        host::Flag permitted;
    } cases[] = {
        {0, "", "anything", host::True},
        {host::False, "save", "open", host::True},
        {-1, "save;Print", "SAVE", host::True},
        {-1, "save;Print", " print ", host::True},
        {-1, "save;Print", "open", host::False},
        {-1, "save; print", "print", host::False},  // the entry " print" keeps its space
        {-1, "save; print", " print", host::False},
        {1, "save;Print", "open", host::False},  // any non-zero value switches the rule on
        {1, "save;Print", "save", host::True},
        {-1, "", "save", host::False},
        {-1, "", "", host::False},
        {-1, "", "openportfolio_x_reports-12", host::True},
        {-1, "", "openportfolio_x_reports- 12 ", host::True},
        {-1, "", "openportfolio_x_reports-&H1F", host::True},
        {-1, "", " openportfolio _x_y-3", host::True},  // tokens are trimmed
        {-1, "", "openportfolio_x_reports-abc", host::False},
        {-1, "openportfolio_reports-abc", "openportfolio_x_reports-abc", host::True},
        {-1, "a;OPENPORTFOLIO_REPORTS-ABC", "openportfolio_x_reports-abc", host::True},
        {-1, "openportfolio_x_reports-abc", "openportfolio_x_reports-abc", host::False},
        {-1, "openportfolio_", "openportfolio", host::True},
        {-1, "", "OpenPortfolio_x_rep-12", host::False},  // the first token is case-sensitive
        {-1, "openportfolio_y", "OpenPortfolio_x_y", host::False},
        {-1, "openportfolio_x_y", "OpenPortfolio_x_y", host::True},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.permissions) + " / " + c.identifier + " / " +
                     std::to_string(c.usePermissions));
        EXPECT_EQ(IsPermitted(c.usePermissions, c.permissions, c.identifier), c.permitted);
    }
}

}  // namespace
}  // namespace corvane::core
