// The locale facts the text and date rules read, taken from the platform: ICU's locale data on
// POSIX, the Windows locale functions on Windows. A locale name may be written the POSIX way
// ("tr_TR.UTF-8", "de_DE@euro", "C") or the Windows way ("tr-TR"); "C", "POSIX" and the empty
// name read as US English does.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane::host {

// The user's locale for one category of rules. POSIX: LC_ALL, else the category's variable
// (such as "LC_CTYPE"), else LANG, else "C", as the C library reads them. Windows: the user's
// default locale (GetUserDefaultLocaleName), whatever the category.
std::string userLocaleName(const char* categoryVariable);

// Case mapping in one locale, prepared once for many texts. Texts are UTF-8; each sequence that
// is not valid UTF-8 becomes U+FFFD.
class CaseMapping {
public:
    explicit CaseMapping(std::string_view localeName);
    ~CaseMapping();
    CaseMapping(const CaseMapping&) = delete;
    CaseMapping& operator=(const CaseMapping&) = delete;

    // The locale's lower case of the whole text (Turkish "I" gives dotless "ı").
    std::string lower(std::string_view text) const;
    // The title-case form of one code point: the locale's upper case for a letter ("i" gives
    // "İ" under Turkish), the proper form for the digraph letters ("ǆ" gives "ǅ").
    std::string title(std::string_view codePoint) const;

private:
    struct Locale;
    std::unique_ptr<Locale> locale_;
};

// The text with case differences removed, the same in every locale, for matching words.
std::string foldCase(std::string_view text);

// The separators of numbers written with Latin digits in a locale.
struct NumberSymbols {
    std::string decimal;
    std::string group;
};
NumberSymbols numberSymbols(std::string_view localeName);

// The locale's short date pattern, in the letters both platforms use for it: d day, M month,
// y year, text in single quotes ("dd/MM/yyyy", "M/d/yy").
std::string shortDatePattern(std::string_view localeName);

// The locale's month names, full and abbreviated (and where the locale has them, the forms used
// inside a date as well as alone), each with its month number 1 to 12.
std::vector<std::pair<std::string, int>> monthNames(std::string_view localeName);

}  // namespace corvane::host
