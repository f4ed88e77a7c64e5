// Keys as a surface receives them: the few named keys keyboard access reads and the printable
// characters, with the names scripts and tests give them ("Alt", "Shift+Tab", "Q", "1").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane::host {

enum class Key { Character, Alt, F10, Escape, Enter, Space, Tab, Left, Right, Up, Down };

struct KeyEvent {
    Key key = Key::Character;
    // The character of a Character key, an upper-case letter or a digit.
    char character = 0;
    bool shift = false;
    bool operator==(const KeyEvent&) const = default;
};

// The key a name stands for, ignoring case: a letter or digit, or one of Alt, F10, Escape (Esc),
// Enter (Return), Space, Tab, Shift+Tab, Left, Right, Up, Down. Nothing for any other name.
std::optional<KeyEvent> parseKeyName(std::string_view name);
// The name parseKeyName reads back as the same key.
std::string keyName(const KeyEvent& key);

}  // namespace corvane::host
