// Key names as scripts and tests write them.
#include "host/Keys.h"

#include <array>
#include <utility>

namespace corvane::host {
namespace {

// Translates key names to KeyEvents and back through one table, so a name that is written can be
// read again. Single letters and digits bypass the table and become Character keys in upper case.
// A "Shift+" prefix is taken off before the lookup and kept as a flag.
struct Named {
    const char* name;
    Key key;
};

// Order matters where a key has two names: keyName gives the first, so Escape and Enter come back
// even when Esc or Return was read.
constexpr std::array<Named, 12> Names{{{"Alt", Key::Alt},
                                       {"F10", Key::F10},
                                       {"Escape", Key::Escape},
                                       {"Esc", Key::Escape},
                                       {"Enter", Key::Enter},
                                       {"Return", Key::Enter},
                                       {"Space", Key::Space},
                                       {"Tab", Key::Tab},
                                       {"Left", Key::Left},
                                       {"Right", Key::Right},
                                       {"Up", Key::Up},
                                       {"Down", Key::Down}}};

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<KeyEvent> parseKeyName(std::string_view name) {
    // One-character names are settled here: "q" gives Q, and "+" gives nothing.
    if (name.size() == 1) {
        const char c = upper(name[0]);
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return KeyEvent{Key::Character, c};
        return std::nullopt;
    }
    bool shift = false;
    constexpr std::string_view ShiftPrefix = "Shift+";
    // Needing more than the prefix leaves a bare "Shift+" whole, and it then matches no name.
    // "shift+tab" goes on as "tab" with the flag set.
    if (name.size() > ShiftPrefix.size() &&
        sameName(name.substr(0, ShiftPrefix.size()), ShiftPrefix)) {
        shift = true;
        name.remove_prefix(ShiftPrefix.size());
    }
    for (const Named& n : Names) {
        if (!sameName(name, n.name)) continue;
        // Shift goes only with Tab: the other keys read it nowhere.
        if (shift && n.key != Key::Tab) return std::nullopt;
        return KeyEvent{n.key, 0, shift};
    }
    return std::nullopt;
}

std::string keyName(const KeyEvent& key) {
    if (key.key == Key::Character) return std::string(1, key.character);
    for (const Named& n : Names) {
        if (n.key == key.key) return std::string(key.shift ? "Shift+" : "") + n.name;
    }
    return {};
}

}  // namespace corvane::host
