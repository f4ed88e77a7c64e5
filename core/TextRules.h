// Text rules shared by every adding and editing operation: tokens of identifiers, one-based
// lists, caption normalising, list lookups and the permission rule, all in the user's locale.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Variant.h"

namespace corvane::core {

// The separator used where a routine is given an empty one: the character of code 253 in the
// Western code page, which in our UTF-8 text is the code point U+00FD ("ý") in its two bytes.
// A separator may be any non-empty text; this one is simply unlikely to occur in identifiers.
inline constexpr std::string_view kFallbackSeparator = "\u00FD";

// A list of texts with a lower bound, so that lists from any source can be searched by index.
// The lists SplitOneBased makes start at 0 with an empty entry 0.
struct TextList {
    int lbound = 0;
    std::vector<std::string> entries;

    // lbound - 1 for a list without entries.
    int ubound() const { return lbound + static_cast<int>(entries.size()) - 1; }
    bool contains(int index) const { return index >= lbound && index <= ubound(); }
    // The entry of an index between lbound and ubound.
    const std::string& at(int index) const { return entries[size_t(index - lbound)]; }
};

// ---- Helpers --------------------------------------------------------------------------------

// Removes spaces (code 32) at both ends and nothing else.
std::string trimSpaces(std::string_view text);

// Every occurrence of `what` replaced by `with`, left to right, without rescanning what was put
// in. An empty `what` changes nothing.
std::string replaceAll(std::string_view text, std::string_view what, std::string_view with);

// The line break of captions and tooltips.
inline constexpr std::string_view LineBreak = "\r\n";

// The locale names the rules follow, taken from the environment as the C library does:
// LC_ALL, else the category (LC_CTYPE for case, LC_NUMERIC for numbers), else LANG, else "C"
// (on Windows the user's default locale). A name such as "tr_TR.UTF-8" or "de_DE@euro" selects
// the platform's data for its language and region (host/LocaleData.h), so on POSIX the rules do
// not depend on which system locales are installed.
std::string caseLocaleName();
std::string numberLocaleName();

// Lower-case and proper-case in the user's locale (Turkish "I" lower-cases to dotless "ı" under
// tr_TR), or in a named one. Proper-casing lower-cases the whole text and then gives the
// title-case form to each code point that begins a word; a word begins at the start and after
// NUL, tab, line feed, vertical tab, form feed, carriage return and space, and nowhere else
// ("o'neil" gives "O'neil", "3d view" gives "3d View"). Text that is not valid UTF-8 has each
// bad sequence replaced by U+FFFD.
std::string lowerCase(std::string_view text);
std::string lowerCase(std::string_view text, std::string_view localeName);
std::string properCase(std::string_view text);
std::string properCase(std::string_view text, std::string_view localeName);

// Keys for comparing many texts without regard to case: a text's key is its lowerCase in the
// locale the object was made for, so two texts are equal ignoring case exactly when their keys
// are. The locale is read from the environment and built once, when the object is made, so a
// batch of comparisons costs one case mapping per text; make a new object to follow a changed
// environment.
class CaseKeys {
public:
    // The user's locale, as lowerCase(text) reads it now.
    CaseKeys();
    explicit CaseKeys(std::string_view localeName);
    ~CaseKeys();
    CaseKeys(const CaseKeys&) = delete;
    CaseKeys& operator=(const CaseKeys&) = delete;

    std::string key(std::string_view text) const;

private:
    struct Locale;
    std::unique_ptr<Locale> locale_;
};

// True when the text reads completely as a number in the user's locale, or in a named one:
// surrounding blanks, an optional sign, ASCII digits with the locale's group separators between
// them and its decimal separator, an optional exponent ("1e5", "2,5E-3" under de_DE); or the
// "&H" hexadecimal and "&O" octal forms. The separators are the locale's for Latin
// digits; where the group separator is a kind of space, an ordinary or no-break space is
// accepted as well. The empty text is not numeric.
bool IsNumeric(std::string_view text);
bool IsNumeric(std::string_view text, std::string_view localeName);

// ---- The rules ------------------------------------------------------------------------------
// None of them throws: a lookup that fails gives -1 (or 0 for a position), a token that cannot
// be taken gives "". An empty separator means kFallbackSeparator.

// Splits the text at every separator, keeping empty pieces, into out: entry 0 empty, entries
// 1..k the pieces (an empty text has none). A fixedCount other than -1 cuts or pads the list so
// that its upper bound is exactly fixedCount; other negative counts are ignored. Returns the
// upper bound.
int SplitOneBased(std::string_view text, std::string_view separator, int fixedCount, TextList& out);

// Entries 1..ubound, each trimmed, joined by the separator; entry 0 is never used. A null list
// (not a list) and a list with upper bound 0 give "".
std::string JoinRange(const TextList* list, std::string_view separator);
inline std::string JoinRange(const TextList& list, std::string_view separator) {
    return JoinRange(&list, separator);
}

// The index of the first entry whose lower-cased value equals the trimmed, lower-cased text,
// walking from lbound to ubound; entries are not trimmed. -1 when none matches.
int FindInList(const TextList& list, std::string_view text);

// The 1-based position of the text in the separated list text (compared as FindInList does), or
// 0 when it is not there. An empty list text is an empty list.
int ListPosition(std::string_view listText, std::string_view text, std::string_view separator);

// Piece number of the separated text, trimmed: -1 the last, -2 the second-last, 0 "", 1..m the
// pieces; any other number, or an empty text, gives "".
std::string Token(std::string_view text, int number, std::string_view separator);

// Trims the caption and proper-cases each separator piece and each "|" piece within it, trimming
// every piece; separators and empty pieces stay ("file\open | recent" gives "File\Open|Recent",
// "\\" stays "\\").
std::string NormalizeCaption(std::string_view caption, std::string_view separator);

// Whether an entry with this identifier may be added. With usePermissions zero everything is.
// Otherwise an identifier whose first "_" token is exactly "openportfolio" is permitted when its
// last "-" token is numeric, or when permissions lists "openportfolio_" and its third "_" token;
// any other identifier is permitted when permissions (";"-separated, any case, not trimmed) lists
// the whole identifier.
host::Flag IsPermitted(host::Flag usePermissions, const std::string& permissions,
                       const std::string& identifier);

}  // namespace corvane::core
