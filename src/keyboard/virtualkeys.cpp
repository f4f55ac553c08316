// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/virtualkeys.h"

#include <QKeyEvent>

namespace {

// The scan codes of Linux's platforms (X11, Wayland, the console's evdev and
// libinput) are Linux input codes + 8.
constexpr unsigned kEvdevOffset = 8;

constexpr int kOem102 = 226;   // the extra key left of Z on 102-key (ISO) keyboards
constexpr int kAbntC1 = 193;   // the extra key right of the full stop on Brazilian and Japanese keyboards

// Virtual-key code of a Linux input code for the keys whose place matters:
// letters, digits and punctuation by their US-layout positions, and the
// extra keys of other keyboards, which no table uses, whatever they print.
int positionalKey(unsigned evdev) {
    static const char kTopRow[] = "QWERTYUIOP";   // 16..25
    static const char kHomeRow[] = "ASDFGHJKL";   // 30..38
    static const char kBottomRow[] = "ZXCVBNM";   // 44..50
    if (evdev >= 2 && evdev <= 10) return '1' + static_cast<int>(evdev - 2);
    if (evdev == 11) return '0';
    if (evdev >= 16 && evdev <= 25) return kTopRow[evdev - 16];
    if (evdev >= 30 && evdev <= 38) return kHomeRow[evdev - 30];
    if (evdev >= 44 && evdev <= 50) return kBottomRow[evdev - 44];
    switch (evdev) {
        case 12: return 189;  // minus
        case 13: return 187;  // equals
        case 26: return 219;  // left bracket
        case 27: return 221;  // right bracket
        case 39: return 186;  // semicolon
        case 40: return 222;  // apostrophe
        case 41: return 192;  // grave
        case 43: return 220;  // backslash
        case 51: return 188;  // comma
        case 52: return 190;  // full stop
        case 53: return 191;  // slash
        case 86: return kOem102;  // "<>", "\|" or whatever the layout puts there
        case 89: return kAbntC1;  // "/?" on Brazilian, "\_" on Japanese keyboards
        default: return 0;
    }
}

int fromQtKey(int key, bool keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return (keypad ? 96 : '0') + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Pause: return 19;
        case Qt::Key_CapsLock: return 20;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
        case Qt::Key_Clear: return 12;
        case Qt::Key_Return: case Qt::Key_Enter: return 13;
        case Qt::Key_NumLock: return 144;
        case Qt::Key_ScrollLock: return 145;
        case Qt::Key_Asterisk: return keypad ? 106 : '8';
        case Qt::Key_Plus: return keypad ? 107 : 187;
        case Qt::Key_Minus: return keypad ? 109 : 189;
        case Qt::Key_Period: return keypad ? 110 : 190;
        case Qt::Key_Slash: return keypad ? 111 : 191;
        // Punctuation by the US-layout key that carries it.
        case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
        case Qt::Key_Equal: return 187;
        case Qt::Key_Comma: return 188;
        case Qt::Key_Underscore: return 189;
        // "<" and ">" are the ISO key's own characters on most European layouts;
        // without a position they cannot be told from a US comma or full stop
        // with Shift, so they play nothing.
        case Qt::Key_Less: case Qt::Key_Greater: return kOem102;
        case Qt::Key_Question: return 191;
        case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 192;
        case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
        case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
        case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
        case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 222;
        // Shifted digits on a US layout.
        case Qt::Key_Exclam: return '1';
        case Qt::Key_At: return '2';
        case Qt::Key_NumberSign: return '3';
        case Qt::Key_Dollar: return '4';
        case Qt::Key_Percent: return '5';
        case Qt::Key_AsciiCircum: return '6';
        case Qt::Key_Ampersand: return '7';
        case Qt::Key_ParenLeft: return '9';
        case Qt::Key_ParenRight: return '0';
        default: return 0;
    }
}

}  // namespace

int virtualKeyFrom(int qtKey, bool keypad, unsigned nativeScanCode) {
    // The keypad follows Num Lock through the Qt key: digits give 96..105,
    // otherwise Insert, End, arrows and the rest.
    if (!keypad && nativeScanCode > kEvdevOffset) {
        const int positional = positionalKey(nativeScanCode - kEvdevOffset);
        if (positional != 0) return positional;
    }
    return fromQtKey(qtKey, keypad);
}

int virtualKeyFromEvent(const QKeyEvent& event) {
#ifdef Q_OS_LINUX
    // Every Linux platform that reads a keyboard gives input code + 8, or 0
    // when it knows no position (VNC, keys made up by a program).
    const unsigned scanCode = event.nativeScanCode();
#else
    const unsigned scanCode = 0;
#endif
    return virtualKeyFrom(event.key(), event.modifiers().testFlag(Qt::KeypadModifier), scanCode);
}
