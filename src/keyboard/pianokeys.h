#pragma once

#include <QString>
#include <array>
#include <cstdint>

// One of the 37 on-screen piano keys and the computer key that plays it.
struct PianoKey {
    int16_t octaveOffset = 0;  // octave at the neutral octave option
    bool pressed = false;      // its computer key is held down
    int16_t semitone = 0;      // 0 = C .. 11 = B
    QString keyLabel;          // shown on the key when key letters are on
    int16_t keyCode = 0;       // virtual-key code of the computer key
};

constexpr int kPianoKeyCount = 37;
constexpr int kWhiteKeyCount = 22;  // indices 0..21 white, 22..36 black
using KeyTable = std::array<PianoKey, kPianoKeyCount>;

KeyTable buildKeyTable();

// The note key `k` plays: (octaveOffset + currentOctave) * 12 + semitone + toneShift.
uint8_t noteNumber(const PianoKey& k, int16_t currentOctave, uint8_t toneShift);

// Index of the key played by a virtual-key code, or -1.
int pianoKeyForCode(const KeyTable& table, int keyCode);
