// Text rules: splitting and joining, tokens, list lookups, caption normalising, the numeric test
// and the permission rule, with case mapping and number separators from the host's locale data.
//
// Sections: locales; case mapping; numbers; lists and tokens; captions; permissions.
#include "core/TextRules.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

#include "host/LocaleData.h"

namespace corvane::core {
namespace {

// ---- Case mapping ---------------------------------------------------------------------------

using host::CaseMapping;

// The word breaks are all ASCII, so they are found in the UTF-8 bytes directly.
constexpr bool endsWord(char c) {
    return c == 0 || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// The length of the UTF-8 sequence a lead byte starts; the mapped text is valid UTF-8.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    return 2;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The text without its leading and trailing spaces, in place.
std::string_view trimmedSpaces(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
constexpr char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// A locale's case mapping, and whether it maps every ASCII character as ASCII does, which is
// found by asking the mapping itself: every locale but a few (Turkish dotted and dotless i) does,
// and its ASCII text is then mapped here without converting it for the platform's mapping.
struct CaseRules {
    explicit CaseRules(std::string_view localeName) : mapping(localeName) {
        std::string all;
        for (int c = 0; c < 0x80; ++c) all += char(c);
        std::string lower = all;
        std::transform(lower.begin(), lower.end(), lower.begin(), asciiLower);
        plainAscii = mapping.lower(all) == lower;
        for (int c = 0; c < 0x80 && plainAscii; ++c) {
            const char one = char(c);
            plainAscii =
                mapping.title(std::string_view(&one, 1)) == std::string(1, asciiUpper(one));
        }
    }
    CaseMapping mapping;
    bool plainAscii = false;
};

// The rules of a locale, built once per thread for each locale name asked for; the locale asked
// for last is found without a search.
const CaseRules& caseRules(std::string_view localeName) {
    thread_local std::map<std::string, std::unique_ptr<CaseRules>, std::less<>> built;
    thread_local const std::pair<const std::string, std::unique_ptr<CaseRules>>* last = nullptr;
    if (last && last->first == localeName) return *last->second;
    auto it = built.find(localeName);
    if (it == built.end()) {
        it = built.emplace(std::string(localeName), std::make_unique<CaseRules>(localeName)).first;
    }
    last = &*it;
    return *it->second;
}

std::string lowerIn(std::string_view text, const CaseRules& rules) {
    if (rules.plainAscii && isAscii(text)) {
        std::string out(text);
        std::transform(out.begin(), out.end(), out.begin(), asciiLower);
        return out;
    }
    return rules.mapping.lower(text);
}

// The proper-case forms of each byte, in the middle of a word and at its start, the bytes that
// end a word (endsWord) and those that keep a caption from being one ASCII piece (those above
// ASCII and "|"), as tables: a caption is cased a byte at a time with a few look-ups.
struct ProperCaseTables {
    char form[2][256];
    bool endsWord[256];
    bool breaksPiece[256];
};

constexpr ProperCaseTables makeProperCaseTables() {
    ProperCaseTables t{};
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        t.form[0][b] = asciiLower(c);
        t.form[1][b] = asciiUpper(c);
        t.endsWord[b] = endsWord(c);
        t.breaksPiece[b] = b >= 0x80 || c == '|';
    }
    return t;
}

constexpr ProperCaseTables ProperCase = makeProperCaseTables();

// The proper case of ASCII text in a locale that maps ASCII as ASCII does.
std::string properAscii(std::string_view text) {
    std::string out(text);
    bool wordStart = true;
    for (char& c : out) {
        const unsigned char b = static_cast<unsigned char>(c);
        c = ProperCase.form[wordStart][b];
        wordStart = ProperCase.endsWord[b];
    }
    return out;
}

// As properAscii, for text that is one piece of a caption: ASCII without "|" and without the
// separator, which the same pass checks. False, with out left undefined, for any other text.
bool properAsciiPiece(std::string_view text, std::string_view separator, std::string& out) {
    if (separator.size() != 1 && text.find(separator) != std::string_view::npos) return false;
    // A longer separator was looked for above; "|" stands in for it in the pass.
    const char mark = separator.size() == 1 ? separator[0] : '|';
    out.assign(text);
    bool wordStart = true;
    bool broken = false;
    for (char& c : out) {
        const unsigned char b = static_cast<unsigned char>(c);
        broken |= ProperCase.breaksPiece[b] | (c == mark);
        c = ProperCase.form[wordStart][b];
        wordStart = ProperCase.endsWord[b];
    }
    return !broken;
}

std::string properIn(std::string_view text, const CaseRules& rules) {
    if (rules.plainAscii && isAscii(text)) return properAscii(text);
    const CaseMapping& locale = rules.mapping;
    const std::string lower = locale.lower(text);
    std::string out;
    out.reserve(lower.size());
    bool wordStart = true;
    for (size_t i = 0; i < lower.size();) {
        const size_t units =
            std::min(sequenceLength(static_cast<unsigned char>(lower[i])), lower.size() - i);
        const std::string_view c(lower.data() + i, units);
        // The title-case form of the one code point: the locale's upper case for a letter
        // ("i" becomes "İ" under tr_TR), the proper form for digraphs ("ǆ" becomes "ǅ").
        if (wordStart)
            out += locale.title(c);
        else
            out += c;
        wordStart = units == 1 && endsWord(c[0]);
        i += units;
    }
    return out;
}

// ---- Numbers --------------------------------------------------------------------------------

struct NumberSeparators {
    std::string decimal = ".";
    std::vector<std::string> groups{","};
};

bool isSpaceLike(std::string_view s) {
    return s == " " || s == "\u00A0" || s == "\u202F" || s == "\u2009";
}

NumberSeparators computeSeparators(std::string_view localeName) {
    NumberSeparators seps;
    const host::NumberSymbols symbols = host::numberSymbols(localeName);
    const std::string& decimal = symbols.decimal;
    const std::string& group = symbols.group;
    if (!decimal.empty()) seps.decimal = decimal;
    seps.groups.clear();
    if (!group.empty() && group != seps.decimal) seps.groups.push_back(group);
    // Thousands written with a space are typed with whatever space the keyboard gives.
    if (isSpaceLike(group)) {
        for (const char* s : {" ", "\u00A0", "\u202F"}) {
            if (group != s) seps.groups.push_back(s);
        }
    }
    return seps;
}

const NumberSeparators& separatorsFor(std::string_view localeName) {
    static std::mutex mutex;
    static std::map<std::string, NumberSeparators, std::less<>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(localeName);
    if (it == cache.end()) {
        it = cache.emplace(std::string(localeName), computeSeparators(localeName)).first;
    }
    return it->second;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The group separator that starts at position i of the text, between two digits; its length, or
// 0 when there is none.
size_t groupAt(std::string_view t, size_t i, const NumberSeparators& seps) {
    for (const std::string& g : seps.groups) {
        if (t.substr(i).starts_with(g) && i + g.size() < t.size() && isDigit(t[i + g.size()])) {
            return g.size();
        }
    }
    return 0;
}

// Rewrites a number in the locale's notation into the plain notation host::parseNumber reads
// (no groups, "." as decimal point), which then decides. False when the mantissa already holds
// something that is neither a digit nor one of the locale's separators.
bool toPlainNotation(std::string_view t, const NumberSeparators& seps, std::string& plain) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain += t[i++];
    bool afterDigit = false;
    while (i < t.size()) {
        if (isDigit(t[i])) {
            plain += t[i++];
            afterDigit = true;
        } else if (size_t g = afterDigit ? groupAt(t, i, seps) : 0) {
            i += g;
        } else {
            break;
        }
    }
    if (t.substr(i).starts_with(seps.decimal)) {
        plain += '.';
        i += seps.decimal.size();
        while (i < t.size() && isDigit(t[i])) plain += t[i++];
    }
    if (i < t.size() && t[i] != 'e' && t[i] != 'E') return false;
    plain += t.substr(i);
    return true;
}

// ---- Lists and tokens -----------------------------------------------------------------------

std::string_view effective(std::string_view separator) {
    return separator.empty() ? kFallbackSeparator : separator;
}

// The pieces between separators, empty ones kept; none for an empty text.
std::vector<std::string> splitPieces(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

}  // namespace

// ---- Helpers --------------------------------------------------------------------------------

std::string trimSpaces(std::string_view text) {
    return std::string(trimmedSpaces(text));
}

std::string caseLocaleName() {
    return host::userLocaleName("LC_CTYPE");
}
std::string numberLocaleName() {
    return host::userLocaleName("LC_NUMERIC");
}

std::string lowerCase(std::string_view text) {
    return lowerCase(text, caseLocaleName());
}
std::string lowerCase(std::string_view text, std::string_view localeName) {
    return lowerIn(text, caseRules(localeName));
}

std::string properCase(std::string_view text) {
    return properCase(text, caseLocaleName());
}
std::string properCase(std::string_view text, std::string_view localeName) {
    return properIn(text, caseRules(localeName));
}

struct CaseKeys::Locale {
    explicit Locale(std::string_view name) : mapping(name) {}
    CaseMapping mapping;
};

CaseKeys::CaseKeys() : CaseKeys(caseLocaleName()) {}
CaseKeys::CaseKeys(std::string_view localeName) : locale_(std::make_unique<Locale>(localeName)) {}
CaseKeys::~CaseKeys() = default;

std::string CaseKeys::key(std::string_view text) const {
    return locale_->mapping.lower(text);
}

bool IsNumeric(std::string_view text) {
    return IsNumeric(text, numberLocaleName());
}
bool IsNumeric(std::string_view text, std::string_view localeName) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    const std::string_view t = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    double value = 0;
    // The "&H" and "&O" forms are the same in every locale.
    if (t.front() == '&') return host::parseNumber(t, value);
    std::string plain;
    return toPlainNotation(t, separatorsFor(localeName), plain) && host::parseNumber(plain, value);
}

// ---- Lists and tokens -----------------------------------------------------------------------

int SplitOneBased(std::string_view text, std::string_view separator, int fixedCount,
                  TextList& out) {
    std::vector<std::string> pieces = splitPieces(text, effective(separator));
    out.lbound = 0;
    out.entries.assign(1, std::string());
    out.entries.insert(out.entries.end(), std::make_move_iterator(pieces.begin()),
                       std::make_move_iterator(pieces.end()));
    if (fixedCount >= 0) out.entries.resize(size_t(fixedCount) + 1);
    return out.ubound();
}

std::string JoinRange(const TextList* list, std::string_view separator) {
    if (!list) return {};
    const std::string_view sep = effective(separator);
    std::string joined;
    for (int i = std::max(1, list->lbound); i <= list->ubound(); ++i) {
        if (i > std::max(1, list->lbound)) joined += sep;
        joined += trimSpaces(list->at(i));
    }
    return joined;
}

int FindInList(const TextList& list, std::string_view text) {
    const CaseRules& locale = caseRules(caseLocaleName());
    const std::string probe = lowerIn(trimSpaces(text), locale);
    for (int i = list.lbound; i <= list.ubound(); ++i) {
        if (lowerIn(list.at(i), locale) == probe) return i;
    }
    return -1;
}

int ListPosition(std::string_view listText, std::string_view text, std::string_view separator) {
    const TextList list{0, splitPieces(listText, effective(separator))};
    return FindInList(list, text) + 1;
}

std::string Token(std::string_view text, int number, std::string_view separator) {
    if (text.empty()) return {};
    TextList pieces;
    const int m = SplitOneBased(text, separator, -1, pieces);
    if (number == -2) return trimSpaces(pieces.at(m - 1));
    if (number == -1) return trimSpaces(pieces.at(m));
    if (number >= 0 && number <= m) return trimSpaces(pieces.at(number));
    return {};
}

// ---- Captions -------------------------------------------------------------------------------

std::string NormalizeCaption(std::string_view caption, std::string_view separator) {
    const CaseRules& locale = caseRules(caseLocaleName());
    // ASCII text with neither kind of separator is one piece, trimmed and proper-cased once (a
    // second proper-casing of ASCII text changes nothing), as the pieces below would give it.
    const std::string_view trimmed = trimmedSpaces(caption);
    if (locale.plainAscii) {
        std::string piece;
        if (properAsciiPiece(trimmed, effective(separator), piece)) return piece;
    }
    TextList pieces;
    const int n = SplitOneBased(trimmed, separator, -1, pieces);
    for (int i = 1; i <= n; ++i) {
        // Each "|" piece is proper-cased on its own so that the text after a "|" starts a word.
        TextList subPieces;
        const int m = SplitOneBased(properIn(pieces.at(i), locale), "|", -1, subPieces);
        for (int j = 1; j <= m; ++j) {
            subPieces.entries[size_t(j)] = properIn(subPieces.at(j), locale);
        }
        pieces.entries[size_t(i)] = JoinRange(subPieces, "|");
    }
    return JoinRange(pieces, separator);
}

// ---- Permissions ----------------------------------------------------------------------------

host::Flag IsPermitted(host::Flag usePermissions, const std::string& permissions,
                       const std::string& identifier) {
    if (usePermissions == 0) return host::True;
    if (Token(identifier, 1, "_") != "openportfolio") {
        return host::toFlag(ListPosition(permissions, identifier, ";") != 0);
    }
    // Portfolio entries ending in a number are always allowed; the others are allowed by their
    // report name, the third "_" token.
    if (IsNumeric(Token(identifier, -1, "-"))) return host::True;
    const std::string wanted = "openportfolio_" + Token(identifier, 3, "_");
    return host::toFlag(ListPosition(permissions, wanted, ";") != 0);
}

std::string replaceAll(std::string_view text, std::string_view what, std::string_view with) {
    if (what.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (;;) {
        const size_t at = text.find(what);
        out.append(text.substr(0, at));
        if (at == std::string_view::npos) return out;
        out.append(with);
        text.remove_prefix(at + what.size());
    }
}

}  // namespace corvane::core
