// SPDX-License-Identifier: GPL-3.0-or-later
#include "drums/drumpads.h"

namespace {

struct PadTriggers {
    const char* keyName;
    int16_t keyCode;
    const char* joyName;
    int32_t joyButtonMask;
    uint8_t defaultSound;
};

// Virtual-key codes: 45 Insert, 46 Delete, 36 Home, 35 End, 33 Page Up,
// 34 Page Down, 96 .. 105 the keypad digits with Num Lock on.
constexpr PadTriggers kPads[kDrumPadCount] = {
    {"INSERT", 45, "AXES -Y", 0, 13},      {"DELETE", 46, "AXES +Y", 0, 14},
    {"HOME", 36, "AXES -X", 0, 15},        {"END", 35, "AXES +X", 0, 8},
    {"PAGEUP", 33, "BUTTON 1", 1, 20},     {"PAGEDN", 34, "BUTTON 2", 2, 22},
    {"NUM 0", 96, "BUTTON 3", 4, 7},       {"NUM 1", 97, "BUTTON 4", 8, 1},
    {"NUM 2", 98, "BUTTON 5", 16, 5},      {"NUM 3", 99, "BUTTON 6", 32, 9},
    {"NUM 4", 100, "BUTTON 7", 64, 2},     {"NUM 5", 101, "BUTTON 8", 128, 11},
    {"NUM 6", 102, "BUTTON 9", 256, 19},   {"NUM 7", 103, "BUTTON 10", 512, 43},
    {"NUM 8", 104, "BUTTON 11", 1024, 30}, {"NUM 9", 105, "BUTTON 12", 2048, 42},
};

constexpr const char* kSoundNames[kDrumSoundCount] = {
    "Acoustic Bass Drum", "Bass Drum 1",     "Side Stick",      "Acoustic Snare",  "Hand Clap",
    "Electric Snare",     "Low Floor Tom",   "Closed High Hat", "High Floor Tom",  "Pedal High Hat",
    "Low Tom",            "Open High Hat",   "Low-Mid Tom",     "High-Mid Tom",    "Crash Cymbal 1",
    "High Tom",           "Ride Cymbal 1",   "Chinese Cymbal",  "Ride Bell",       "Tambourine",
    "Splash Cymbal",      "Cowbell",         "Crash Cymbal 2",  "Vibraslap",       "Ride Cymbal 2",
    "High Bongo",         "Low Bongo",       "Mute High Conga", "Open High Conga", "Low Conga",
    "High Timbale",       "Low Timbale",     "High Agogo",      "Low Agogo",       "Cabasa",
    "Maracas",            "Short Whistle",   "Long Whistle",    "Short Guiro",     "Long Guiro",
    "Claves",             "High Wood Block", "Low Wood Block",  "Mute Cuica",      "Open Cuica",
    "Mute Triangle",      "Open Triangle",
};

}  // namespace

void buildDrumPads(DrumPadTable& drumPads) {
    for (int i = 0; i < kDrumPadCount; ++i) {
        DrumPad& pad = drumPads[i];
        pad.inputKind = false;
        pad.keyName = QString::fromLatin1(kPads[i].keyName);
        pad.joyName = QString::fromLatin1(kPads[i].joyName);
        pad.keyCode = kPads[i].keyCode;
        pad.joyButtonMask = kPads[i].joyButtonMask;
        pad.soundIndex = kPads[i].defaultSound;
    }
}

uint8_t defaultDrumSound(int pad) {
    return pad >= 0 && pad < kDrumPadCount ? kPads[pad].defaultSound : 0;
}

DrumSoundNames buildDrumSoundNames() {
    DrumSoundNames names;
    for (int i = 0; i < kDrumSoundCount; ++i) names[i] = QString::fromLatin1(kSoundNames[i]);
    return names;
}

QString drumCaption(const DrumPad& pad, const DrumSoundNames& drumSoundNames) {
    const QString sound = pad.soundIndex < kDrumSoundCount ? drumSoundNames[pad.soundIndex] : QString();
    const QString& trigger = pad.inputKind ? pad.joyName : pad.keyName;
    return sound + QChar(10) + QChar(13) + QLatin1Char('(') + trigger + QLatin1Char(')');
}

int drumPadForKey(const DrumPadTable& drumPads, int keyCode) {
    for (int i = 0; i < kDrumPadCount; ++i) {
        if (drumPads[i].keyCode == keyCode) return i;
    }
    return -1;
}

int32_t joyButtonMask(int button) {
    return button >= 1 && button <= 12 ? int32_t{1} << (button - 1) : 0;
}

DrumStrike drumStrike(const DrumPad& pad, uint8_t drumVelocity) {
    DrumStrike strike;
    strike.note = static_cast<uint8_t>(kFirstDrumNote + pad.soundIndex);
    strike.velocity = drumVelocity;
    return strike;
}
