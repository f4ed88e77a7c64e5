// The INI-style settings files: reading them into sections of keys, escaping, atomic rewrite.
#include "host/SettingsStore.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <vector>

#include "host/HostError.h"
#include "host/Object.h"
#include "host/TempFiles.h"

namespace corvane::host {
namespace {

struct Entry {
    std::string key;
    std::string value;
};

struct Section {
    std::string name;
    std::vector<Entry> entries;
};

using Document = std::vector<Section>;

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

std::string escape(std::string_view text, std::string_view specials) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool edge = i == 0 || i + 1 == text.size();
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (isControl(c)) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c == ' ' && edge)
            out += "\\s";
        else if (specials.find(char(c)) != std::string_view::npos) {
            out += '\\';
            out += char(c);
        } else
            out += char(c);
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The position of the first c in text that no backslash escapes, or npos.
size_t findUnescaped(std::string_view text, char c, size_t from = 0) {
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == c)
            return i;
    }
    return std::string_view::npos;
}

Document parse(std::string_view text) {
    Document doc;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            if (findUnescaped(line, ']', 1) == line.size() - 1) {
                doc.push_back({SettingsStore::unescape(line.substr(1, line.size() - 2)), {}});
            }
            continue;
        }
        const size_t eq = findUnescaped(line, '=');
        if (eq == std::string_view::npos || doc.empty()) continue;
        doc.back().entries.push_back({SettingsStore::unescape(line.substr(0, eq)),
                                      SettingsStore::unescape(line.substr(eq + 1))});
    }
    return doc;
}

std::string serialize(const Document& doc) {
    std::string out;
    for (const Section& section : doc) {
        if (!out.empty()) out += '\n';
        out += '[' + SettingsStore::escapeName(section.name) + "]\n";
        for (const Entry& e : section.entries) {
            out +=
                SettingsStore::escapeName(e.key) + '=' + SettingsStore::escapeValue(e.value) + '\n';
        }
    }
    return out;
}

Document readDocument(const std::string& path) {
    if (!fileExists(path)) return {};
    return parse(readTextFile(path));
}

void requireName(std::string_view what, std::string_view text) {
    if (text.empty()) {
        throw HostError(
            err::InvalidProcedureCall,
            "Invalid procedure call or argument: the setting's " + std::string(what) + " is empty");
    }
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

}  // namespace

SettingsStore::SettingsStore() : folder_(defaultFolder()) {}

SettingsStore::SettingsStore(std::string folder) : folder_(std::move(folder)) {}

std::string SettingsStore::defaultFolder() {
    // The base directory rules count a relative XDG_CONFIG_HOME as unset.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        return joinPath(xdg, "corvane");
    }
    return joinPath(joinPath(homeFolder(), ".config"), "corvane");
}

std::string SettingsStore::safeFileName(std::string_view app) {
    std::string name;
    for (char c : app) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_' || c == '.';
        name += keep ? c : '_';
    }
    // No leading dot: that rules out "." and ".." and hidden files alike; and no ".." inside.
    for (char& c : name) {
        if (c != '.') break;
        c = '_';
    }
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] == '.' && name[i - 1] == '.') name[i] = '_';
    }
    return name.empty() ? "_" : name;
}

std::string SettingsStore::filePath(std::string_view app) const {
    return joinPath(folder_, safeFileName(app) + ".ini");
}

std::string SettingsStore::escapeName(std::string_view text) {
    return escape(text, "=[];#");
}

std::string SettingsStore::escapeValue(std::string_view text) {
    return escape(text, "");
}

std::string SettingsStore::unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'r')
            out += '\r';
        else if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c == 's')
            out += ' ';
        else if (c == 'x' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                 hexDigit(text[i + 2]) >= 0) {
            out += char(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else
            out += c;
    }
    return out;
}

void SettingsStore::SaveSetting(std::string_view app, std::string_view section,
                                std::string_view key, std::string_view value) {
    requireName("application", app);
    requireName("section", section);
    requireName("key", key);
    const std::string path = filePath(app);
    Document doc = readDocument(path);

    Section* target = nullptr;
    for (Section& s : doc) {
        if (sameName(s.name, section)) {
            target = &s;
            break;
        }
    }
    if (!target) target = &doc.emplace_back(Section{std::string(section), {}});
    Entry* entry = nullptr;
    for (Entry& e : target->entries) {
        if (sameName(e.key, key)) {
            entry = &e;
            break;
        }
    }
    if (entry)
        entry->value = std::string(value);
    else
        target->entries.push_back({std::string(key), std::string(value)});

    makeFolders(folder_, 0700);
    replaceFileAtomically(path, serialize(doc), 0600);
}

std::string SettingsStore::GetSetting(std::string_view app, std::string_view section,
                                      std::string_view key, std::string_view defaultValue) const {
    if (app.empty() || section.empty() || key.empty()) return std::string(defaultValue);
    for (const Section& s : readDocument(filePath(app))) {
        if (!sameName(s.name, section)) continue;
        for (const Entry& e : s.entries) {
            if (sameName(e.key, key)) return e.value;
        }
    }
    return std::string(defaultValue);
}

}  // namespace corvane::host
