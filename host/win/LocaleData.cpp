// Locale facts from the Windows locale functions: case mapping with LCMapStringEx's linguistic
// casing, the separators, short date pattern and month names from GetLocaleInfoEx.
#include "host/LocaleData.h"

#include <windows.h>

#include "host/win/Utf16.h"

namespace corvane::host {
namespace {

using win::narrow;
using win::widen;

// "tr_TR.UTF-8" and "de_DE@euro" name the Windows locales "tr-TR" and "de-DE"; the C locale
// reads as US English does.
std::wstring windowsLocale(std::string_view name) {
    std::string id(name.substr(0, name.find_first_of(".@")));
    if (id.empty() || id == "C" || id == "POSIX") id = "en-US";
    for (char& c : id) {
        if (c == '_') c = '-';
    }
    return widen(id);
}

// A name the system does not know as it is ("az-AZ", where it knows "az-Latn-AZ") is resolved to
// its nearest locale; one it cannot resolve maps case as the invariant locale does.
std::wstring knownOrInvariant(std::wstring name) {
    if (::IsValidLocaleName(name.c_str())) return name;
    wchar_t resolved[LOCALE_NAME_MAX_LENGTH];
    if (::ResolveLocaleName(name.c_str(), resolved, LOCALE_NAME_MAX_LENGTH) > 1 &&
        ::IsValidLocaleName(resolved)) {
        return resolved;
    }
    return LOCALE_NAME_INVARIANT;
}

std::wstring mapCase(const std::wstring& locale, DWORD flags, const std::wstring& text) {
    if (text.empty()) return {};
    const int n = ::LCMapStringEx(locale.c_str(), flags, text.c_str(), int(text.size()), nullptr, 0,
                                  nullptr, nullptr, 0);
    if (n <= 0) return text;
    std::wstring out(size_t(n), L'\0');
    ::LCMapStringEx(locale.c_str(), flags, text.c_str(), int(text.size()), out.data(), n, nullptr,
                    nullptr, 0);
    return out;
}

std::string localeInfo(std::string_view localeName, LCTYPE type) {
    const std::wstring locale = knownOrInvariant(windowsLocale(localeName));
    wchar_t buffer[128];
    const int n = ::GetLocaleInfoEx(locale.c_str(), type, buffer, int(std::size(buffer)));
    return n > 1 ? narrow(std::wstring_view(buffer, size_t(n - 1))) : std::string();
}

// The digraph letters' upper-case forms, whose title-case form is the next code point.
bool isUpperDigraph(const std::wstring& s) {
    return s.size() == 1 && (s[0] == 0x01C4 || s[0] == 0x01C7 || s[0] == 0x01CA || s[0] == 0x01F1);
}

}  // namespace

std::string userLocaleName(const char*) {
    wchar_t buffer[LOCALE_NAME_MAX_LENGTH];
    const int n = ::GetUserDefaultLocaleName(buffer, LOCALE_NAME_MAX_LENGTH);
    return n > 1 ? narrow(std::wstring_view(buffer, size_t(n - 1))) : std::string("C");
}

struct CaseMapping::Locale {
    std::wstring name;
};

CaseMapping::CaseMapping(std::string_view localeName)
    : locale_(std::make_unique<Locale>(Locale{knownOrInvariant(windowsLocale(localeName))})) {}
CaseMapping::~CaseMapping() = default;

std::string CaseMapping::lower(std::string_view text) const {
    return narrow(mapCase(locale_->name, LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING, widen(text)));
}

std::string CaseMapping::title(std::string_view codePoint) const {
    // Not every system has LCMAP_TITLECASE, so the title case is made from the upper case: the
    // same for every letter but the digraphs, whose title form is a letter of its own.
    std::wstring upper =
        mapCase(locale_->name, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING, widen(codePoint));
    if (isUpperDigraph(upper)) upper[0] = wchar_t(upper[0] + 1);
    return narrow(upper);
}

std::string foldCase(std::string_view text) {
    return narrow(mapCase(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, widen(text)));
}

NumberSymbols numberSymbols(std::string_view localeName) {
    NumberSymbols symbols{localeInfo(localeName, LOCALE_SDECIMAL),
                          localeInfo(localeName, LOCALE_STHOUSAND)};
    if (symbols.decimal.empty()) symbols = {".", ","};
    return symbols;
}

std::string shortDatePattern(std::string_view localeName) {
    return localeInfo(localeName, LOCALE_SSHORTDATE);
}

std::vector<std::pair<std::string, int>> monthNames(std::string_view localeName) {
    static const LCTYPE full[12] = {LOCALE_SMONTHNAME1,  LOCALE_SMONTHNAME2,  LOCALE_SMONTHNAME3,
                                    LOCALE_SMONTHNAME4,  LOCALE_SMONTHNAME5,  LOCALE_SMONTHNAME6,
                                    LOCALE_SMONTHNAME7,  LOCALE_SMONTHNAME8,  LOCALE_SMONTHNAME9,
                                    LOCALE_SMONTHNAME10, LOCALE_SMONTHNAME11, LOCALE_SMONTHNAME12};
    static const LCTYPE abbreviated[12] = {
        LOCALE_SABBREVMONTHNAME1,  LOCALE_SABBREVMONTHNAME2,  LOCALE_SABBREVMONTHNAME3,
        LOCALE_SABBREVMONTHNAME4,  LOCALE_SABBREVMONTHNAME5,  LOCALE_SABBREVMONTHNAME6,
        LOCALE_SABBREVMONTHNAME7,  LOCALE_SABBREVMONTHNAME8,  LOCALE_SABBREVMONTHNAME9,
        LOCALE_SABBREVMONTHNAME10, LOCALE_SABBREVMONTHNAME11, LOCALE_SABBREVMONTHNAME12};
    std::vector<std::pair<std::string, int>> names;
    // The forms inside a date (genitive, where the language has them), then the ones alone.
    for (LCTYPE form : {LCTYPE(LOCALE_RETURN_GENITIVE_NAMES), LCTYPE(0)}) {
        for (const LCTYPE* kind : {full, abbreviated}) {
            for (int m = 0; m < 12; ++m) {
                std::string name = localeInfo(localeName, kind[m] | form);
                if (!name.empty()) names.emplace_back(std::move(name), m + 1);
            }
        }
    }
    return names;
}

}  // namespace corvane::host
