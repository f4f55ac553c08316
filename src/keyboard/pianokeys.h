// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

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

// The note each piano key is sounding from one source (the computer keyboard,
// or the mouse), so that a key's note-off goes to the note its note-on sent,
// whatever the octave or the tone did in between.
class SoundingNotes {
public:
    SoundingNotes() { clear(); }

    void start(int key, uint8_t note) { notes_[key] = note; }
    // The note key `key` was sounding, now forgotten; nothing when it sounded none.
    std::optional<uint8_t> stop(int key);
    bool sounding(int key) const { return notes_[key] != kNone; }
    void clear() { notes_.fill(kNone); }

private:
    static constexpr int16_t kNone = -1;
    std::array<int16_t, kPianoKeyCount> notes_;
};
