// The Windows settings store: the current user's registry, in the key where the forms package's
// own setting functions keep an application's settings, one string value per key.
#include "host/SettingsStore.h"

#include <windows.h>

#include "host/HostError.h"
#include "host/win/Utf16.h"

namespace corvane::host {
namespace {

// Closes a registry key when it goes out of scope.
class RegistryKey {
public:
    RegistryKey() = default;
    // A copy would hold the same handle, and both destructors would close it.
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey() {
        if (key_) ::RegCloseKey(key_);
    }
    // Meant for one open or create call per object: a second would overwrite the first handle,
    // which would then never be closed.
    HKEY* out() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// The path is relative to HKEY_CURRENT_USER. With the default folder, app "Demo" and section
// "Main" give "Software\VB and VBA Program Settings\Demo\Main".
std::wstring sectionKey(const std::string& folder, std::string_view app, std::string_view section) {
    return win::widen(folder + "\\" + std::string(app) + "\\" + std::string(section));
}

// Takes the status as an argument because registry functions return their error instead of setting
// GetLastError.
[[noreturn]] void cannotWrite(std::string_view app, std::string_view section, LSTATUS code) {
    throw HostError(err::FileAccess, standardDescription(err::FileAccess) +
                                         ": cannot write the setting of '" + std::string(app) +
                                         "' in section '" + std::string(section) +
                                         "': " + win::systemErrorText(DWORD(code)));
}

}  // namespace

std::string SettingsStore::defaultFolder() {
    return "Software\\VB and VBA Program Settings";
}

// A registry path below HKEY_CURRENT_USER, not a file on disk: the parent of the section keys that
// sectionKey names.
std::string SettingsStore::filePath(std::string_view app) const {
    return folder_ + "\\" + std::string(app);
}

void SettingsStore::SaveSetting(std::string_view app, std::string_view section,
                                std::string_view key, std::string_view value) {
    requireName("application", app);
    requireName("section", section);
    requireName("key", key);
    RegistryKey regKey;
    // Opens the section's key or creates it with any missing parents, so a first save needs no
    // preparation.
    LSTATUS rc =
        ::RegCreateKeyExW(HKEY_CURRENT_USER, sectionKey(folder_, app, section).c_str(), 0, nullptr,
                          REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, regKey.out(), nullptr);
    if (rc != ERROR_SUCCESS) cannotWrite(app, section, rc);
    // The registry stores one string with its closing NUL; the value is replaced in one call.
    const std::wstring data = win::widen(value);
    // The size is in bytes and counts the closing NUL: "abc" is passed as (3 + 1) * 2 = 8, an
    // empty value as 2.
    rc = ::RegSetValueExW(regKey.get(), win::widen(key).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(data.c_str()),
                          DWORD((data.size() + 1) * sizeof(wchar_t)));
    if (rc != ERROR_SUCCESS) cannotWrite(app, section, rc);
}

// Failures to open or read give defaultValue, whereas SaveSetting throws when a registry call
// fails.
std::string SettingsStore::GetSetting(std::string_view app, std::string_view section,
                                      std::string_view key, std::string_view defaultValue) const {
    if (app.empty() || section.empty() || key.empty()) return std::string(defaultValue);
    RegistryKey regKey;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, sectionKey(folder_, app, section).c_str(), 0,
                        KEY_QUERY_VALUE, regKey.out()) != ERROR_SUCCESS) {
        return std::string(defaultValue);
    }
    const std::wstring name = win::widen(key);
    // The size is asked first; a value that changes in between is asked for again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0, bytes = 0;
        // With no data buffer the call reports just type and size. A number or binary value counts
        // as absent; a REG_EXPAND_SZ comes back with its %NAME% parts unexpanded.
        if (::RegQueryValueExW(regKey.get(), name.c_str(), nullptr, &type, nullptr, &bytes) !=
                ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ)) {
            return std::string(defaultValue);
        }
        // The extra character makes up for the division rounding down: an odd size of 7 bytes
        // gives 3 + 1 characters, 8 bytes, so the value still fits.
        std::wstring data(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD got = DWORD(data.size() * sizeof(wchar_t));
        const LSTATUS rc = ::RegQueryValueExW(regKey.get(), name.c_str(), nullptr, &type,
                                              reinterpret_cast<BYTE*>(data.data()), &got);
        // The value grew after its size was asked, so the next round measures it afresh.
        if (rc == ERROR_MORE_DATA) continue;
        if (rc != ERROR_SUCCESS) return std::string(defaultValue);
        // Cuts to the bytes really read, as the value may have shrunk. The closing NUL is optional
        // in the registry, so it is stripped if present: 8 bytes become 4 characters, then "abc".
        data.resize(got / sizeof(wchar_t));
        while (!data.empty() && data.back() == L'\0') data.pop_back();
        return win::narrow(data);
    }
    // Reached when the value outgrew its buffer in all four rounds.
    return std::string(defaultValue);
}

}  // namespace corvane::host
