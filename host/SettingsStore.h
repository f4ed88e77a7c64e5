// Per-user settings by application, section and key. On POSIX they are kept in one INI-style file
// per application under the user's configuration folder; on Windows in the current user's
// registry, where the forms package's own setting functions keep them: the key
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<app>\<section>, one REG_SZ value per
// key, so that a host reading a setting back with its own functions finds it.
#pragma once

#include <string>
#include <string_view>

namespace corvane::host {

class SettingsStore {
public:
    // Settings under defaultFolder() as it is when the store is made.
    SettingsStore();
    explicit SettingsStore(std::string folder);

    // Stores a setting, replacing the file atomically. Section and key compare ignoring ASCII
    // case, as the registry's keys do; each keeps the spelling it was first stored with.
    // Error 5 for an empty application, section or key; 75 when the file cannot be written.
    void SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                     std::string_view value);
    // The stored setting, or defaultValue when there is none (or no file).
    std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;

    // On Windows the folder is a key under HKEY_CURRENT_USER and an application's file is its
    // key below that one.
    const std::string& folder() const { return folder_; }
    // The file that holds an application's settings.
    std::string filePath(std::string_view app) const;

    // $XDG_CONFIG_HOME/corvane when that is an absolute path, else $HOME/.config/corvane; on
    // Windows "Software\VB and VBA Program Settings".
    static std::string defaultFolder();
    // An application name made into a file name: no separators, no leading dot (so no "." or
    // ".."), no ".." inside; characters other than letters, digits, blank, '-', '_' and '.'
    // become '_'.
    static std::string safeFileName(std::string_view app);

    // The escaped forms written into the file, so that no text can start a line or a section:
    // '\' '=' '[' ']' ';' '#' CR LF and other control characters, and blanks at either end.
    static std::string escapeName(std::string_view text);
    static std::string escapeValue(std::string_view text);
    static std::string unescape(std::string_view text);

private:
    // Error 5 naming what is empty.
    static void requireName(std::string_view what, std::string_view text);

    std::string folder_;
};

}  // namespace corvane::host
