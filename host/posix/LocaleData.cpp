// Locale facts from ICU's data, so the rules do not depend on which system locales are
// installed: case mapping, number separators, the short date pattern and the month names.
#include "host/LocaleData.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace corvane::host {
namespace {

// "tr_TR.UTF-8" and "de_DE@euro" name the ICU locales "tr_TR" and "de_DE"; the C locale reads
// as US English does.
icu::Locale icuLocale(std::string_view name) {
    std::string id(name.substr(0, name.find_first_of(".@")));
    if (id.empty() || id == "C" || id == "POSIX") id = "en_US_POSIX";
    return icu::Locale(id.c_str());
}

icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

namespace {

// What one look-up of a category found: the environment's entries as they were (setenv,
// unsetenv and putenv each put a new entry in the list or take one out) and the entries it took
// the three variables from, with their texts (a string given to putenv may be changed in place).
struct LocaleLookup {
    std::string category;
    const char* categoryAddress = nullptr;
    std::vector<const char*> entries;
    const char* found[3] = {};
    std::string foundText[3];
    std::string name;
};

bool stillCurrent(const LocaleLookup& l) {
    char** const env = environ;
    const size_t n = l.entries.size();
    if (!env) return n == 0;
    // Each slot read is one the array has: the slots before it hold the look-up's entries, none
    // of them null, so the array goes on at least one slot further.
    const char* const* seen = l.entries.data();
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        if (env[i] != seen[i] || env[i + 1] != seen[i + 1] || env[i + 2] != seen[i + 2] ||
            env[i + 3] != seen[i + 3]) {
            return false;
        }
    }
    for (; i < n; ++i) {
        if (env[i] != seen[i]) return false;
    }
    if (env[n] != nullptr) return false;
    // The texts compare with their terminating NUL. Each entry is still the string it was when
    // it was looked up (the array holds the same pointers), so its storage holds at least that
    // many bytes even where its text was changed in place since.
    for (size_t k = 0; k < 3; ++k) {
        if (l.found[k] &&
            std::memcmp(l.found[k], l.foundText[k].c_str(), l.foundText[k].size() + 1) != 0) {
            return false;
        }
    }
    return true;
}

// One pass over the environment finds all three variables, each by its first entry as getenv
// finds it.
void lookUp(LocaleLookup& l) {
    const std::string_view names[] = {"LC_ALL", l.category, "LANG"};
    l.entries.clear();
    for (size_t k = 0; k < 3; ++k) l.found[k] = nullptr;
    const char* values[3] = {};
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* e = *entry;
        l.entries.push_back(e);
        for (size_t k = 0; k < 3; ++k) {
            const size_t n = names[k].size();
            if (!l.found[k] && e[0] == names[k][0] && std::strncmp(e, names[k].data(), n) == 0 &&
                e[n] == '=') {
                l.found[k] = e;
                l.foundText[k].assign(e, std::strlen(e));
                values[k] = e + n + 1;
            }
        }
    }
    const char* name = "C";
    for (const char* value : values) {
        if (value && *value) {
            name = value;
            break;
        }
    }
    l.name.assign(name, std::strlen(name));
}

}  // namespace

// The rules ask for the locale on every caption they case, so the last look-up of each category
// is kept and used again while the environment is as it found it.
std::string userLocaleName(const char* categoryVariable) {
    thread_local std::vector<LocaleLookup> lookups;
    LocaleLookup* l = nullptr;
    // The callers name their category with the same literal each time, so its address finds
    // the look-up before any text is compared.
    for (LocaleLookup& candidate : lookups) {
        if (candidate.categoryAddress == categoryVariable ||
            candidate.category == categoryVariable) {
            l = &candidate;
            break;
        }
    }
    if (l && stillCurrent(*l)) return l->name;
    if (!l) {
        l = &lookups.emplace_back();
        l->category = categoryVariable;
        l->categoryAddress = categoryVariable;
    }
    lookUp(*l);
    return l->name;
}

struct CaseMapping::Locale {
    icu::Locale icu;
};

CaseMapping::CaseMapping(std::string_view localeName)
    : locale_(std::make_unique<Locale>(Locale{icuLocale(localeName)})) {}
CaseMapping::~CaseMapping() = default;

std::string CaseMapping::lower(std::string_view text) const {
    icu::UnicodeString u = toUnicode(text);
    u.toLower(locale_->icu);
    return toUtf8(u);
}

std::string CaseMapping::title(std::string_view codePoint) const {
    // Treating the code point as a whole string keeps ICU's word-break rules out of it.
    icu::UnicodeString u = toUnicode(codePoint);
    u.toTitle(
        nullptr, locale_->icu,
        U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_LOWERCASE | U_TITLECASE_NO_BREAK_ADJUSTMENT);
    return toUtf8(u);
}

std::string foldCase(std::string_view text) {
    icu::UnicodeString u = toUnicode(text);
    u.foldCase();
    return toUtf8(u);
}

NumberSymbols numberSymbols(std::string_view localeName) {
    NumberSymbols symbols{".", ","};
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icuLocale(localeName);
    // People type ASCII digits whatever the locale's native digits are, so take the separators
    // that go with Latin digits.
    locale.setKeywordValue("numbers", "latn", status);
    status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols icuSymbols(locale, status);
    if (U_FAILURE(status)) return symbols;
    symbols.decimal =
        toUtf8(icuSymbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    symbols.group =
        toUtf8(icuSymbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    return symbols;
}

std::string shortDatePattern(std::string_view localeName) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, icuLocale(localeName)));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple) return {};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return toUtf8(pattern);
}

std::vector<std::pair<std::string, int>> monthNames(std::string_view localeName) {
    std::vector<std::pair<std::string, int>> names;
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icuLocale(localeName), status);
    if (U_FAILURE(status)) return names;
    for (auto context : {icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::STANDALONE}) {
        for (auto width : {icu::DateFormatSymbols::WIDE, icu::DateFormatSymbols::ABBREVIATED}) {
            int32_t count = 0;
            const icu::UnicodeString* months = symbols.getMonths(count, context, width);
            for (int32_t i = 0; i < count && i < 12; ++i)
                names.emplace_back(toUtf8(months[i]), i + 1);
        }
    }
    return names;
}

}  // namespace corvane::host
