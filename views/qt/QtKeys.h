// Qt's key events as the keys a surface takes (host/Keys.h), and the application-wide filter
// that hands a window's keys to the surface widget in it.
#pragma once

#include <QKeyEvent>

#include <optional>

#include "host/Keys.h"

namespace corvane::views {

// The key an event stands for: the named keys, letters and digits (Shift+Tab arrives as
// Backtab). Any other key, a modifier held alone included, comes back as a character key with
// no character, which keyboard access passes over, so that it still tells Alt that another key
// came between its press and its release.
host::KeyEvent hostKey(const QKeyEvent& event);
// Alt or F10 with nothing else held: the keys that show key tips.
bool isKeyTipKey(const host::KeyEvent& key);

}  // namespace corvane::views
