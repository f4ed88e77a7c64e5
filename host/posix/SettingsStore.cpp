// The POSIX settings store: one INI-style file per application under the user's configuration
// folder, read into sections of keys and rewritten atomically.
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

// Both texts are held unescaped; escaping exists only in the file, undone by parse and applied by
// serialize.
struct Entry {
    std::string key;
    std::string value;
};

struct Section {
    std::string name;
    std::vector<Entry> entries;
};

using Document = std::vector<Section>;

// The position of the first c in text that no backslash escapes, or npos.
size_t findUnescaped(std::string_view text, char c, size_t from = 0) {
    // A backslash makes the loop step over the character after it, so in a\=b=c the search for =
    // passes index 2 and returns 4.
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == c)
            return i;
    }
    return std::string_view::npos;
}

// Keeps sections and entries in file order, duplicates included. Comments and lines it cannot use
// are not stored, so they are gone once SaveSetting writes the document back.
Document parse(std::string_view text) {
    Document doc;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text; start then lies past the end
        // and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // The first unescaped ] must be the last character: [a] is a header, while [a]b and a
            // lone [ are skipped.
            if (findUnescaped(line, ']', 1) == line.size() - 1) {
                doc.push_back({SettingsStore::unescape(line.substr(1, line.size() - 2)), {}});
            }
            continue;
        }
        const size_t eq = findUnescaped(line, '=');
        if (eq == std::string_view::npos || doc.empty()) continue;
        // Only the first unescaped = separates, so a=b=c gives the key a and the value b=c.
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
    // A missing file counts as an empty document, so a first save starts from nothing and a read
    // falls back to its default.
    if (!fileExists(path)) return {};
    return parse(readTextFile(path));
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

}  // namespace

std::string SettingsStore::defaultFolder() {
    // The base directory rules count a relative XDG_CONFIG_HOME as unset.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        return joinPath(xdg, "corvane");
    }
    return joinPath(joinPath(homeFolder(), ".config"), "corvane");
}

std::string SettingsStore::filePath(std::string_view app) const {
    return joinPath(folder_, safeFileName(app) + ".ini");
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
    // The pointer is taken from emplace_back itself, as growing the vector may move the sections.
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

    // The folder must exist first, because the replacement file is created inside it before being
    // renamed. Both modes give access to the user alone.
    makeFolders(folder_, 0700);
    replaceFileAtomically(path, serialize(doc), 0600);
}

std::string SettingsStore::GetSetting(std::string_view app, std::string_view section,
                                      std::string_view key, std::string_view defaultValue) const {
    // An empty name gets the default before any file is touched.
    if (app.empty() || section.empty() || key.empty()) return std::string(defaultValue);
    // If a section name occurs twice, the search goes on into the later one when the first lacks
    // the key. SaveSetting changes the first match, which is also the first one searched here, so
    // a saved value is the one found.
    for (const Section& s : readDocument(filePath(app))) {
        if (!sameName(s.name, section)) continue;
        for (const Entry& e : s.entries) {
            if (sameName(e.key, key)) return e.value;
        }
    }
    return std::string(defaultValue);
}

}  // namespace corvane::host
