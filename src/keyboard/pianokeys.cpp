// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/pianokeys.h"

namespace {

// One row of kKeys: the label shown, the virtual-key code, the semitone and the octave at the
// neutral octave option. A row's place in kKeys is its key index, so white keys take 0..21 and
// black keys 22..36.
struct KeyRow {
    const char* label;
    int16_t code;
    int16_t semitone;
    int16_t octave;
};

// White keys left to right, then black keys left to right.
constexpr KeyRow kKeys[kPianoKeyCount] = {
    {"Z", 90, 7, 3},   {"X", 88, 9, 3},   {"C", 67, 11, 3},  {"V", 86, 0, 4},   {"B", 66, 2, 4},
    {"N", 78, 4, 4},   {"M", 77, 5, 4},   {",", 188, 7, 4},  {".", 190, 9, 4},  {"/", 191, 11, 4},
    {"Q", 81, 0, 5},   {"W", 87, 2, 5},   {"E", 69, 4, 5},   {"R", 82, 5, 5},   {"T", 84, 7, 5},
    {"Y", 89, 9, 5},   {"U", 85, 11, 5},  {"I", 73, 0, 6},   {"O", 79, 2, 6},   {"P", 80, 4, 6},
    {"[", 219, 5, 6},  {"]", 221, 7, 6},
    {"S", 83, 8, 3},   {"D", 68, 10, 3},  {"G", 71, 1, 4},   {"H", 72, 3, 4},   {"K", 75, 6, 4},
    {"L", 76, 8, 4},   {";", 186, 10, 4}, {"2", 50, 1, 5},   {"3", 51, 3, 5},   {"5", 53, 6, 5},
    {"6", 54, 8, 5},   {"7", 55, 10, 5},  {"9", 57, 1, 6},   {"0", 48, 3, 6},   {"=", 187, 6, 6},
};

}  // namespace

// Copies each kKeys row into the same index, with every key starting not pressed.
KeyTable buildKeyTable() {
    KeyTable table;
    for (int i = 0; i < kPianoKeyCount; ++i) {
        table[i].octaveOffset = kKeys[i].octave;
        table[i].pressed = false;
        table[i].semitone = kKeys[i].semitone;
        table[i].keyLabel = QString::fromLatin1(kKeys[i].label);
        table[i].keyCode = kKeys[i].code;
    }
    return table;
}

// Example: "V" (octave 4, semitone 0) with currentOctave 0 and toneShift 2 gives 4*12+0+2 = 50.
// The sum is taken in int16_t and only its low eight bits are returned.
uint8_t noteNumber(const PianoKey& k, int16_t currentOctave, uint8_t toneShift) {
    const int16_t note = static_cast<int16_t>((k.octaveOffset + currentOctave) * 12 + k.semitone + toneShift);
    return static_cast<uint8_t>(note);
}

// Linear search, so the first key with the code wins. A code no key uses, 0 included, gives -1.
int pianoKeyForCode(const KeyTable& table, int keyCode) {
    for (int i = 0; i < kPianoKeyCount; ++i) {
        if (table[i].keyCode == keyCode) return i;
    }
    return -1;
}

// Forgetting the note means a second stop for the same key returns nothing. `key` must be 0..36,
// since it is not checked.
std::optional<uint8_t> SoundingNotes::stop(int key) {
    const int16_t note = notes_[key];
    if (note == kNone) return std::nullopt;
    notes_[key] = kNone;
    return static_cast<uint8_t>(note);
}
