// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;

// Windows virtual-key codes, the codes the key tables use.
namespace vk {
constexpr int kShift = 16;
constexpr int kControl = 17;
constexpr int kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kInsert = 45, kDelete = 46;
constexpr int kNumpad0 = 96;  // .. 105 for keypad 9
constexpr int kF1 = 112;      // .. 123 for F12
}  // namespace vk

// The virtual-key code of a key event, 0 when it has none. Keys that the
// platform reports by position (X11, Wayland and console scan codes) are
// mapped by their place on a US keyboard, so that other layouts play the same
// rows; the extra keys of ISO, Brazilian and Japanese keyboards play nothing.
// Otherwise the Qt key decides.
int virtualKeyFromEvent(const QKeyEvent& event);

// The same from the parts of an event.
int virtualKeyFrom(int qtKey, bool keypad, unsigned nativeScanCode);
