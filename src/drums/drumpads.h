// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "base/midimessage.h"

// The 16 drum pads: their fixed triggers, the sound each one plays, and the
// 47 General MIDI percussion sounds a pad can be given.

constexpr int kDrumPadCount = 16;
constexpr int kDrumSoundCount = 47;
constexpr uint8_t kFirstDrumNote = 35;  // sound i plays note 35 + i
constexpr uint8_t kDrumChannel = midi::kDrumChannel;
constexpr uint8_t kNoteOnStatus = midi::NoteOn;

struct DrumPad {
    bool inputKind = false;       // false: the caption names the key; true: the joystick input
    bool pressed = false;         // the pad's key is held down
    bool joyPressed = false;      // the pad's joystick input is active
    QString keyName;              // "INSERT", "NUM 1", ...
    QString joyName;              // "AXES -Y", "BUTTON 1", ...
    int16_t keyCode = 0;          // Windows virtual-key code of the pad's key
    int32_t joyButtonMask = 0;    // bit of the joystick's buttons word; 0 for the four stick directions
    uint8_t soundIndex = 0;       // 0 .. 46 into drumSoundNames
};

// Index = index of the pad's button in cmdDrum (row * 4 + column).
using DrumPadTable = std::array<DrumPad, kDrumPadCount>;
using DrumSoundNames = std::array<QString, kDrumSoundCount>;

// Sets every pad's triggers and default sound and the keyboard captions;
// `pressed` and `joyPressed` are left as they are.
void buildDrumPads(DrumPadTable& drumPads);

// The sound a pad plays until the user chooses another (0 .. 46); 0 for an
// index outside 0 .. 15.
uint8_t defaultDrumSound(int pad);

// The 47 percussion names; sound i plays note 35 + i.
DrumSoundNames buildDrumSoundNames();

// Sound `index`'s name as a window shows it, in the user's language (the
// table and the settings keep the English); empty for an index outside the list.
QString shownDrumSound(const DrumSoundNames& drumSoundNames, int index);

// The caption of one pad: the sound's name in the user's language, the characters 10 and 13, then the
// trigger's name in parentheses (the joystick's when inputKind is true). A
// sound index outside the list gives an empty first line.
QString drumCaption(const DrumPad& pad, const DrumSoundNames& drumSoundNames);

// The pad whose key has this virtual-key code, or -1.
int drumPadForKey(const DrumPadTable& drumPads, int keyCode);

// The joystick mask of button 1 .. 12 (button 1 = bit 0); 0 for other numbers.
int32_t joyButtonMask(int button);

// The note-on a strike sends: a note-on on the percussion channel, note 35 +
// soundIndex, the drum volume as velocity. Pass the fields to
// MidiDrum::sendChannelMessage in this order.
struct DrumStrike {
    uint8_t status = kNoteOnStatus;
    uint8_t channel = kDrumChannel;
    uint8_t note = kFirstDrumNote;
    uint8_t velocity = 0;
};
DrumStrike drumStrike(const DrumPad& pad, uint8_t drumVelocity);
