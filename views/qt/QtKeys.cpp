// Qt key events as surface keys.
#include "views/qt/QtKeys.h"

namespace corvane::views {

// Translates a Qt key event in two steps: a switch for the named keys, then range tests for
// letters and digits. isKeyTipKey works on the translated key, so it needs no Qt event.
host::KeyEvent hostKey(const QKeyEvent& event) {
    using host::Key;
    switch (event.key()) {
        case Qt::Key_Alt:
            return {Key::Alt};
        case Qt::Key_F10:
            return {Key::F10};
        case Qt::Key_Escape:
            return {Key::Escape};
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return {Key::Enter};
        case Qt::Key_Space:
            return {Key::Space};
        case Qt::Key_Tab:
            return {Key::Tab};
        case Qt::Key_Backtab:
            return {Key::Tab, 0, true};
        case Qt::Key_Left:
            return {Key::Left};
        case Qt::Key_Right:
            return {Key::Right};
        case Qt::Key_Up:
            return {Key::Up};
        case Qt::Key_Down:
            return {Key::Down};
        default:
            break;
    }
    const int k = event.key();
    // Qt's letter codes are the same with or without Shift and run without gaps, so the distance
    // from Key_A picks the letter: Key_C is 2 further on and gives 'C'.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return {Key::Character, char('A' + (k - Qt::Key_A))};
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return {Key::Character, char('0' + (k - Qt::Key_0))};
    return {Key::Character, 0};
}

bool isKeyTipKey(const host::KeyEvent& key) {
    return key.key == host::Key::Alt || key.key == host::Key::F10;
}

}  // namespace corvane::views
