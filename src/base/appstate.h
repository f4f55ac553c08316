// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The state that several parts of the program read and change. The session
// owns the one instance and hands it by reference to whoever needs it.
struct AppState {
    bool powerOn = false;          // true exactly while the MIDI port is open
    int16_t currentOctave = 0;     // -2 .. +2, option button index - 2
    uint8_t toneShift = 0;         // 0 .. 20 semitones added to every piano note
    uint8_t pianoVelocity = 64;    // 0 .. 127
    uint8_t drumVelocity = 64;     // 0 .. 127
    int16_t showKeyLetters = 0;    // 0 or 1
    int16_t reverbOn = 0;          // 0 or 1: the effective flag (box checked and instrument allows it)
    int16_t currentProgram = 0;    // General MIDI program of the piano, channel 0
    bool glideActive = false;      // the left button went down on a key or pad and is still held
    bool drumMouseHeld = false;    // from a left press on a pad until a button comes up on a pad
};
