// SPDX-License-Identifier: GPL-3.0-or-later
#include "drums/drumpads.h"

#include <QCoreApplication>

namespace {

// One row per pad, in pad order: kPads[i] gives pad i its key, its joystick input and its default
// sound. Pads 0 .. 3 are the stick directions, so their mask is 0 and the joystick code decides
// them from the axes instead.
struct PadTriggers {
    const char* keyName;
    int16_t keyCode;
    const char* joyName;
    // For pads 4 .. 15 this equals joyButtonMask(i - 3): pad 4 "BUTTON 1" has 1 << 0 = 1, and pad
    // 15 "BUTTON 12" has 1 << 11 = 2048.
    int32_t joyButtonMask;
    // Index into kSoundNames. For example, 13 is "High-Mid Tom", which plays note 35 + 13 = 48.
    uint8_t defaultSound;
};

// The key and joystick names are the ones on the keys and in the joystick's
// own terms; they stay as they are in every language.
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

// The General MIDI drum sounds from note 35 on. They stay English here; a
// window shows them through shownDrumSound.
constexpr const char* kSoundNames[kDrumSoundCount] = {
    QT_TRANSLATE_NOOP("DrumSounds", "Acoustic Bass Drum"),
    QT_TRANSLATE_NOOP("DrumSounds", "Bass Drum 1"),
    QT_TRANSLATE_NOOP("DrumSounds", "Side Stick"),
    QT_TRANSLATE_NOOP("DrumSounds", "Acoustic Snare"),
    QT_TRANSLATE_NOOP("DrumSounds", "Hand Clap"),
    QT_TRANSLATE_NOOP("DrumSounds", "Electric Snare"),
    QT_TRANSLATE_NOOP("DrumSounds", "Low Floor Tom"),
    QT_TRANSLATE_NOOP("DrumSounds", "Closed High Hat"),
    QT_TRANSLATE_NOOP("DrumSounds", "High Floor Tom"),
    QT_TRANSLATE_NOOP("DrumSounds", "Pedal High Hat"),
    QT_TRANSLATE_NOOP("DrumSounds", "Low Tom"),
    QT_TRANSLATE_NOOP("DrumSounds", "Open High Hat"),
    QT_TRANSLATE_NOOP("DrumSounds", "Low-Mid Tom"),
    QT_TRANSLATE_NOOP("DrumSounds", "High-Mid Tom"),
    QT_TRANSLATE_NOOP("DrumSounds", "Crash Cymbal 1"),
    QT_TRANSLATE_NOOP("DrumSounds", "High Tom"),
    QT_TRANSLATE_NOOP("DrumSounds", "Ride Cymbal 1"),
    QT_TRANSLATE_NOOP("DrumSounds", "Chinese Cymbal"),
    QT_TRANSLATE_NOOP("DrumSounds", "Ride Bell"),
    QT_TRANSLATE_NOOP("DrumSounds", "Tambourine"),
    QT_TRANSLATE_NOOP("DrumSounds", "Splash Cymbal"),
    QT_TRANSLATE_NOOP("DrumSounds", "Cowbell"),
    QT_TRANSLATE_NOOP("DrumSounds", "Crash Cymbal 2"),
    QT_TRANSLATE_NOOP("DrumSounds", "Vibraslap"),
    QT_TRANSLATE_NOOP("DrumSounds", "Ride Cymbal 2"),
    QT_TRANSLATE_NOOP("DrumSounds", "High Bongo"),
    QT_TRANSLATE_NOOP("DrumSounds", "Low Bongo"),
    QT_TRANSLATE_NOOP("DrumSounds", "Mute High Conga"),
    QT_TRANSLATE_NOOP("DrumSounds", "Open High Conga"),
    QT_TRANSLATE_NOOP("DrumSounds", "Low Conga"),
    QT_TRANSLATE_NOOP("DrumSounds", "High Timbale"),
    QT_TRANSLATE_NOOP("DrumSounds", "Low Timbale"),
    QT_TRANSLATE_NOOP("DrumSounds", "High Agogo"),
    QT_TRANSLATE_NOOP("DrumSounds", "Low Agogo"),
    QT_TRANSLATE_NOOP("DrumSounds", "Cabasa"),
    QT_TRANSLATE_NOOP("DrumSounds", "Maracas"),
    QT_TRANSLATE_NOOP("DrumSounds", "Short Whistle"),
    QT_TRANSLATE_NOOP("DrumSounds", "Long Whistle"),
    QT_TRANSLATE_NOOP("DrumSounds", "Short Guiro"),
    QT_TRANSLATE_NOOP("DrumSounds", "Long Guiro"),
    QT_TRANSLATE_NOOP("DrumSounds", "Claves"),
    QT_TRANSLATE_NOOP("DrumSounds", "High Wood Block"),
    QT_TRANSLATE_NOOP("DrumSounds", "Low Wood Block"),
    QT_TRANSLATE_NOOP("DrumSounds", "Mute Cuica"),
    QT_TRANSLATE_NOOP("DrumSounds", "Open Cuica"),
    QT_TRANSLATE_NOOP("DrumSounds", "Mute Triangle"),
    QT_TRANSLATE_NOOP("DrumSounds", "Open Triangle"),
};

}  // namespace

// Every soundIndex goes back to its default, so a user's chosen sounds must be applied after this
// call, not before.
void buildDrumPads(DrumPadTable& drumPads) {
    for (int i = 0; i < kDrumPadCount; ++i) {
        DrumPad& pad = drumPads[i];
        // Captions go back to naming the key, whatever the pad showed before.
        pad.inputKind = false;
        // The table holds only ASCII literals, so Latin-1 conversion is exact.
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
    // QT_TRANSLATE_NOOP only marks the literals for translation and yields them unchanged, so the
    // stored names stay English.
    for (int i = 0; i < kDrumSoundCount; ++i) names[i] = QString::fromLatin1(kSoundNames[i]);
    return names;
}

// The index is checked before it is cast to size_t, so a negative value cannot wrap into a huge
// index.
QString shownDrumSound(const DrumSoundNames& drumSoundNames, int index) {
    if (index < 0 || index >= kDrumSoundCount) return QString();
    // The context "DrumSounds" and the English text must match the marked literals exactly for the
    // lookup to succeed. Because the lookup runs on every call, a language change shows up the
    // next time a caption is built.
    return QCoreApplication::translate("DrumSounds", drumSoundNames[static_cast<size_t>(index)].toUtf8().constData());
}

QString drumCaption(const DrumPad& pad, const DrumSoundNames& drumSoundNames) {
    const QString sound = shownDrumSound(drumSoundNames, pad.soundIndex);
    const QString& trigger = pad.inputKind ? pad.joyName : pad.keyName;
    // LF comes before CR. For example, pad 0 with its default sound gives "High-Mid Tom", then
    // characters 10 and 13, then "(INSERT)".
    return sound + QChar(10) + QChar(13) + QLatin1Char('(') + trigger + QLatin1Char(')');
}

// A linear scan where the first match wins, so if two pads share a key code, the lower index gets
// the key.
int drumPadForKey(const DrumPadTable& drumPads, int keyCode) {
    for (int i = 0; i < kDrumPadCount; ++i) {
        if (drumPads[i].keyCode == keyCode) return i;
    }
    return -1;
}

int32_t joyButtonMask(int button) {
    // Button 3 gives 1 << 2 = 4, which is the mask kPads stores for "BUTTON 3". The range limit
    // keeps the shift within the 32-bit word.
    return button >= 1 && button <= 12 ? int32_t{1} << (button - 1) : 0;
}

DrumStrike drumStrike(const DrumPad& pad, uint8_t drumVelocity) {
    DrumStrike strike;
    // soundIndex 0 .. 46 maps to notes 35 .. 81; for example, the default 13 sends 48.
    strike.note = static_cast<uint8_t>(kFirstDrumNote + pad.soundIndex);
    strike.velocity = drumVelocity;
    return strike;
}
