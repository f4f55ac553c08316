// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <Qt>

#include "keyboard/virtualkeys.h"

namespace {

// X11 and Wayland scan codes are Linux input codes + 8.
constexpr unsigned x11(unsigned evdev) { return evdev + 8; }

TEST(VirtualKeys, FromQtKeysWhenThePlatformGivesNoPosition) {
    struct Case {
        int qtKey;
        bool keypad;
        int vk;
    };
    const Case cases[] = {
        {Qt::Key_Q, false, 81},          {Qt::Key_Z, false, 90},       {Qt::Key_2, false, 50},
        {Qt::Key_0, false, 48},          {Qt::Key_Comma, false, 188},  {Qt::Key_Period, false, 190},
        {Qt::Key_Slash, false, 191},     {Qt::Key_Semicolon, false, 186}, {Qt::Key_Equal, false, 187},
        {Qt::Key_BracketLeft, false, 219}, {Qt::Key_BracketRight, false, 221},
        {Qt::Key_F1, false, 112},        {Qt::Key_F12, false, 123},    {Qt::Key_Shift, false, 16},
        {Qt::Key_Control, false, 17},    {Qt::Key_Insert, false, 45},  {Qt::Key_Delete, false, 46},
        {Qt::Key_Home, false, 36},       {Qt::Key_End, false, 35},     {Qt::Key_PageUp, false, 33},
        {Qt::Key_PageDown, false, 34},
        {Qt::Key_0, true, 96},           {Qt::Key_9, true, 105},       // keypad digits, Num Lock on
        {Qt::Key_Insert, true, 45},      {Qt::Key_End, true, 35},      // keypad, Num Lock off
        {Qt::Key_unknown, false, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(virtualKeyFrom(c.qtKey, c.keypad, 0), c.vk) << std::hex << c.qtKey;
}

TEST(VirtualKeys, ByPositionWhateverTheLayout) {
    // A French keyboard: the key left of Z-row's first letter gives W, the top-left letter A,
    // the key right of L gives M; all play by their US positions.
    EXPECT_EQ(virtualKeyFrom(Qt::Key_A, false, x11(16)), 'Q');
    EXPECT_EQ(virtualKeyFrom(Qt::Key_W, false, x11(44)), 'Z');
    EXPECT_EQ(virtualKeyFrom(Qt::Key_M, false, x11(39)), 186);
    // A German keyboard: Z and Y swapped; the digit row gives digits even when shifted.
    EXPECT_EQ(virtualKeyFrom(Qt::Key_Y, false, x11(44)), 'Z');
    EXPECT_EQ(virtualKeyFrom(Qt::Key_Exclam, false, x11(2)), '1');
    EXPECT_EQ(virtualKeyFrom(Qt::Key_Udiaeresis, false, x11(26)), 219);
    EXPECT_EQ(virtualKeyFrom(Qt::Key_Plus, false, x11(27)), 221);
    // Keys without a place in the table follow the Qt key.
    EXPECT_EQ(virtualKeyFrom(Qt::Key_F5, false, x11(63)), 116);
    EXPECT_EQ(virtualKeyFrom(Qt::Key_Shift, false, x11(42)), 16);
    // Keypad digits with Num Lock on, whatever the scan code.
    EXPECT_EQ(virtualKeyFrom(Qt::Key_1, true, x11(79)), 97);
}

TEST(VirtualKeys, TheKeyLeftOfZOnEuropeanKeyboardsIsNoPianoKey) {
    // The ISO "<>" key (Linux input code 86) carries "<", ">", "\" or "|" by
    // layout; by its place it is the extra key of 102-key keyboards, whatever it prints.
    constexpr int kOem102 = 226;
    for (int qtKey : {Qt::Key_Less, Qt::Key_Greater, Qt::Key_Backslash, Qt::Key_Bar, Qt::Key_unknown}) {
        EXPECT_EQ(virtualKeyFrom(qtKey, false, x11(86)), kOem102) << std::hex << qtKey;
    }
    // The Brazilian "/?" key and the Japanese "\_" key beside the right Shift, likewise.
    EXPECT_EQ(virtualKeyFrom(Qt::Key_Slash, false, x11(89)), 193);
    EXPECT_EQ(virtualKeyFrom(Qt::Key_Backslash, false, x11(89)), 193);
    // The same two characters on a US keyboard's comma and full stop keep their keys.
    EXPECT_EQ(virtualKeyFrom(Qt::Key_Less, false, x11(51)), 188);
    EXPECT_EQ(virtualKeyFrom(Qt::Key_Greater, false, x11(52)), 190);
    // Without a position, "<" and ">" cannot be told from the ISO key: they play nothing.
    EXPECT_EQ(virtualKeyFrom(Qt::Key_Less, false, 0), kOem102);
    EXPECT_EQ(virtualKeyFrom(Qt::Key_Greater, false, 0), kOem102);
}

}  // namespace
