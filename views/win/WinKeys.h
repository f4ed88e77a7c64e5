// Windows key messages as the keys a surface takes (host/Keys.h), and their delivery to a
// surface, shared by the surface window's own messages and by a container's accelerator path.
#pragma once

#include <windows.h>

#include "host/Keys.h"
#include "host/Surface.h"

namespace corvane::views::win {

// The key a virtual key stands for: the named keys, letters and digits (the number pad's too);
// Tab with shift held is Shift+Tab. Any other key, a modifier held alone included, comes back as
// a character key with no character, which keyboard access passes over, so that it still tells
// Alt that another key came between its press and its release.
host::KeyEvent hostKey(WPARAM virtualKey, bool shift);
// Alt or F10 with nothing else held: the keys that show key tips.
bool isKeyTipKey(const host::KeyEvent& key);
// WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP or WM_SYSKEYUP.
bool isKeyMessage(UINT message);

// Hands a key message to the surface: true when the surface used it, so it goes no further. The
// held-down repeats of Alt and F10 are the surface's only while its tips show, and Alt is left to
// a menu bar of the top-level window of window (F10 still reaches the surface). Any other
// message is not the surface's.
bool deliverKey(host::Surface& surface, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace corvane::views::win
