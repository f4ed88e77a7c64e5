// Windows key messages as surface keys.
#include "views/win/WinKeys.h"

namespace corvane::views::win {

host::KeyEvent hostKey(WPARAM virtualKey, bool shift) {
    using host::Key;
    switch (virtualKey) {
        case VK_MENU:
        case VK_LMENU:
        case VK_RMENU:
            return {Key::Alt};
        case VK_F10:
            return {Key::F10};
        case VK_ESCAPE:
            return {Key::Escape};
        case VK_RETURN:
            return {Key::Enter};
        case VK_SPACE:
            return {Key::Space};
        case VK_TAB:
            // Only Tab carries the shift state; for the other keys it is dropped, so Shift+Left
            // arrives as plain Left.
            return {Key::Tab, 0, shift};
        case VK_LEFT:
            return {Key::Left};
        case VK_RIGHT:
            return {Key::Right};
        case VK_UP:
            return {Key::Up};
        case VK_DOWN:
            return {Key::Down};
        default:
            break;
    }
    // The virtual keys of letters and digits are their upper-case characters.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return {Key::Character, char(virtualKey)};
    // The number pad codes run in order, so VK_NUMPAD3 gives '0' + 3, the character '3'.
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
        return {Key::Character, char('0' + (virtualKey - VK_NUMPAD0))};
    return {Key::Character, 0};
}

bool isKeyTipKey(const host::KeyEvent& key) {
    return key.key == host::Key::Alt || key.key == host::Key::F10;
}

// The WM_SYS pair is needed because Windows sends F10, Alt and keys pressed with Alt held that
// way.
bool isKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP ||
           message == WM_SYSKEYUP;
}

bool deliverKey(host::Surface& surface, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!isKeyMessage(message)) return false;
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const host::KeyEvent key = hostKey(wParam, ::GetKeyState(VK_SHIFT) < 0);
    // The repeat test must look at presses only: a release has bit 30 set too (0xC0000001), and
    // taken for a repeat it would never reach keyUp.
    if (isKeyTipKey(key)) {
        // Bit 30 of a key-down message: the key was down already.
        if (down && (lParam & (LPARAM(1) << 30)) != 0) return surface.wantsKeys();
        // A menu bar belongs to the top-level window, while window may be a child. With no window
        // the menu test is skipped and Alt goes to the surface.
        HWND top = window ? ::GetAncestor(window, GA_ROOT) : nullptr;
        if (key.key == host::Key::Alt && top && ::GetMenu(top)) return false;
    }
    return down ? surface.keyDown(key) : surface.keyUp(key);
}

}  // namespace corvane::views::win
