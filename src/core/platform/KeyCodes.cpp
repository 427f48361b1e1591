/*
 * Turns Qt key events into the virtual-key numbers and shift bits that the key handlers compare
 * against. windowsKeyCode tries the keypad keys first when the keypad modifier is set. It then
 * maps letters, digits and function keys by offset, then a fixed table of named keys, and last the
 * German punctuation table. shiftState packs the three modifiers into bits.
 */
#include "core/platform/KeyCodes.h"

namespace brivex {

// Meta and the keypad flag are dropped; Shift+Alt gives 1 | 4 = 5.
int shiftState(Qt::KeyboardModifiers mods) {
    return ((mods & Qt::ShiftModifier) ? 1 : 0) | ((mods & Qt::ControlModifier) ? 2 : 0) |
           ((mods & Qt::AltModifier) ? 4 : 0);
}

int windowsKeyCode(int key, Qt::KeyboardModifiers mods) {
    // Checked before the plain digits and signs below, so keypad 7 gives 96 + 7 = 103 and not 55
    // like the top-row 7, and keypad minus gives 109, not 189.
    if (mods & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 96 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        // Keypad comma and period share 110, the decimal key, so either layout's separator gives
        // the same code.
        case Qt::Key_Comma:
        case Qt::Key_Period:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            break;
        }
    }
    // Qt's codes for letters and digits are their ASCII codes (Key_A is 0x41 = 65), which already
    // are the virtual-key numbers.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;
    // F5 gives 112 + 4 = 116; the range ends at F24 = 135.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab but is still the Tab key.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Help:
        return 47;
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        break;
    }
    // Punctuation and umlauts of a German keyboard.
    switch (key) {
    case Qt::Key_Udiaeresis:
        return 186;
    case Qt::Key_Plus:
    case Qt::Key_Asterisk:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Semicolon:
        return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Colon:
        return 190;
    case Qt::Key_NumberSign:
    case Qt::Key_Apostrophe:
        return 191;
    case Qt::Key_Odiaeresis:
        return 192;
    case Qt::Key_ssharp:
    case Qt::Key_Question:
        return 219;
    case Qt::Key_AsciiCircum:
    case Qt::Key_Dead_Circumflex:
        return 220;
    case Qt::Key_Dead_Acute:
    case Qt::Key_Dead_Grave:
        return 221;
    case Qt::Key_Adiaeresis:
        return 222;
    case Qt::Key_Less:
    case Qt::Key_Greater:
    case Qt::Key_Bar:
        return 226;
    default:
        // Any other character key, below Qt's special keys from 0x01000000 up, falls back to 186
        // so that it still counts as a key; unlisted special keys and 0 give 0.
        return key > 0 && key < 0x01000000 ? 186 : 0;
    }
}

} // namespace brivex
