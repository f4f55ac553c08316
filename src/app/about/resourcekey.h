// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one-byte key the program's text resources are stored under: every byte
// is the character's code exclusive-or this key. Shared by the build step that
// scrambles the texts and by the windows that read them.
inline constexpr unsigned char kResourceKey = 0xA7;

inline unsigned char scrambleByte(unsigned char c) {
    return static_cast<unsigned char>(c ^ kResourceKey);
}
