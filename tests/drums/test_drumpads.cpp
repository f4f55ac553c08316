// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "drums/drumpads.h"

namespace {

// The expected facts of one pad: its key name and code, its joystick caption, its button mask, and
// its sound index and name.
struct PadFacts {
    const char* keyName;
    int keyCode;
    const char* joyName;
    // The four pads on the joystick axes carry mask 0. Only button pads have a bit.
    int32_t mask;
    int sound;
    const char* soundName;
};

// What each pad shows and plays after a fresh start.
const PadFacts kDefaults[kDrumPadCount] = {
    {"INSERT", 45, "AXES -Y", 0, 13, "High-Mid Tom"},
    {"DELETE", 46, "AXES +Y", 0, 14, "Crash Cymbal 1"},
    {"HOME", 36, "AXES -X", 0, 15, "High Tom"},
    {"END", 35, "AXES +X", 0, 8, "High Floor Tom"},
    {"PAGEUP", 33, "BUTTON 1", 1, 20, "Splash Cymbal"},
    {"PAGEDN", 34, "BUTTON 2", 2, 22, "Crash Cymbal 2"},
    {"NUM 0", 96, "BUTTON 3", 4, 7, "Closed High Hat"},
    {"NUM 1", 97, "BUTTON 4", 8, 1, "Bass Drum 1"},
    {"NUM 2", 98, "BUTTON 5", 16, 5, "Electric Snare"},
    {"NUM 3", 99, "BUTTON 6", 32, 9, "Pedal High Hat"},
    {"NUM 4", 100, "BUTTON 7", 64, 2, "Side Stick"},
    {"NUM 5", 101, "BUTTON 8", 128, 11, "Open High Hat"},
    {"NUM 6", 102, "BUTTON 9", 256, 19, "Tambourine"},
    {"NUM 7", 103, "BUTTON 10", 512, 43, "Mute Cuica"},
    {"NUM 8", 104, "BUTTON 11", 1024, 30, "High Timbale"},
    {"NUM 9", 105, "BUTTON 12", 2048, 42, "Low Wood Block"},
};

// The sound name, then character 10 followed by character 13, then the trigger in parentheses. For
// example: "High-Mid Tom\n\r(INSERT)".
QString caption(const QString& sound, const QString& trigger) {
    return sound + QChar(10) + QChar(13) + QLatin1Char('(') + trigger + QLatin1Char(')');
}

TEST(DrumPads, DefaultsGiveEachPadItsTriggersSoundAndCaptions) {
    DrumPadTable pads;
    buildDrumPads(pads);
    const DrumSoundNames names = buildDrumSoundNames();
    for (int i = 0; i < kDrumPadCount; ++i) {
        const PadFacts& f = kDefaults[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(pads[i].keyCode, f.keyCode);
        EXPECT_EQ(pads[i].joyButtonMask, f.mask);
        EXPECT_EQ(pads[i].soundIndex, f.sound);
        EXPECT_EQ(defaultDrumSound(i), f.sound);
        EXPECT_FALSE(pads[i].inputKind);
        EXPECT_EQ(drumCaption(pads[i], names), caption(QLatin1String(f.soundName), QLatin1String(f.keyName)));
        // With inputKind set, the same pad's caption shows the joystick trigger instead of the
        // key.
        pads[i].inputKind = true;
        EXPECT_EQ(drumCaption(pads[i], names), caption(QLatin1String(f.soundName), QLatin1String(f.joyName)));
    }
}

TEST(DrumPads, PadZeroCaptionsForKeyboardAndJoystick) {
    DrumPadTable pads;
    buildDrumPads(pads);
    const DrumSoundNames names = buildDrumSoundNames();
    EXPECT_EQ(drumCaption(pads[0], names), QStringLiteral("High-Mid Tom\n\r(INSERT)"));
    pads[0].inputKind = true;
    EXPECT_EQ(drumCaption(pads[0], names), QStringLiteral("High-Mid Tom\n\r(AXES -Y)"));
}

// Rebuilding resets each pad's input kind and sound to the defaults, but keeps which pads are held
// down.
TEST(DrumPads, RebuildingRestoresDefaultsButKeepsHeldFlags) {
    DrumPadTable pads;
    buildDrumPads(pads);
    for (DrumPad& pad : pads) {
        pad.inputKind = true;
        pad.soundIndex = 46;
    }
    pads[3].pressed = true;
    pads[9].joyPressed = true;
    // The pads are rebuilt in place, over the changed input kinds and sounds.
    buildDrumPads(pads);
    for (int i = 0; i < kDrumPadCount; ++i) {
        EXPECT_FALSE(pads[i].inputKind) << i;
        EXPECT_EQ(pads[i].soundIndex, kDefaults[i].sound) << i;
    }
    EXPECT_TRUE(pads[3].pressed);
    EXPECT_TRUE(pads[9].joyPressed);
}

TEST(DrumSounds, FortySevenNamesCoverNotes35To81) {
    const DrumSoundNames names = buildDrumSoundNames();
    ASSERT_EQ(names.size(), 47u);
    for (const QString& name : names) EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(names[0], QStringLiteral("Acoustic Bass Drum"));
    EXPECT_EQ(names[12], QStringLiteral("Low-Mid Tom"));
    EXPECT_EQ(names[27], QStringLiteral("Mute High Conga"));
    EXPECT_EQ(names[46], QStringLiteral("Open Triangle"));

    DrumPad pad;
    pad.soundIndex = 0;
    // The note is the sound index plus 35, so index 0 gives note 35 and index 46 gives note 81.
    EXPECT_EQ(drumStrike(pad, 64).note, 35);
    pad.soundIndex = 46;
    EXPECT_EQ(drumStrike(pad, 64).note, 81);
}

TEST(DrumPads, KeyCodesFindTheirPadAndNothingElseDoes) {
    DrumPadTable pads;
    buildDrumPads(pads);
    for (int i = 0; i < kDrumPadCount; ++i) EXPECT_EQ(drumPadForKey(pads, kDefaults[i].keyCode), i);
    // Letters, digits of the main row, arrows, the keypad's operators: no pad.
    for (int code : {0, int('A'), int('Q'), int('0'), int('1'), 37, 38, 39, 40, 106, 107, 109, 110, 111, 45 + 256}) {
        EXPECT_EQ(drumPadForKey(pads, code), -1) << code;
    }
}

TEST(DrumPads, StrikeIsANoteOnOnChannelTenAtTheDrumVolume) {
    DrumPadTable pads;
    buildDrumPads(pads);
    struct Case {
        int pad;
        uint8_t velocity;
        uint8_t note;
    };
    // Each note is the pad's default sound plus 35. For example, pad 7 with sound 1 gives 36, and
    // pad 15 with sound 42 gives 77.
    for (const Case& c : {Case{7, 100, 36}, Case{0, 127, 48}, Case{15, 0, 77}, Case{5, 64, 57}}) {
        const DrumStrike s = drumStrike(pads[c.pad], c.velocity);
        // Status 144 is a MIDI note-on. Channel 9, counted from zero, is the tenth channel, the
        // General MIDI percussion channel.
        EXPECT_EQ(s.status, 144);
        EXPECT_EQ(s.channel, 9);
        EXPECT_EQ(s.note, c.note) << c.pad;
        EXPECT_EQ(s.velocity, c.velocity) << c.pad;
    }
}

TEST(DrumPads, JoystickButtonMasks) {
    // Button n maps to bit n-1, so button 12 gives 2048. Numbers outside 1 to 12 give no bit.
    EXPECT_EQ(joyButtonMask(1), 1);
    EXPECT_EQ(joyButtonMask(12), 2048);
    EXPECT_EQ(joyButtonMask(0), 0);
    EXPECT_EQ(joyButtonMask(13), 0);
    DrumPadTable pads;
    buildDrumPads(pads);
    // Pads 4 to 15 answer to buttons 1 to 12.
    for (int i = 4; i < kDrumPadCount; ++i) EXPECT_EQ(pads[i].joyButtonMask, joyButtonMask(i - 3)) << i;
}

TEST(DrumPads, SoundOutsideTheListGivesAnEmptyFirstLine) {
    DrumPadTable pads;
    buildDrumPads(pads);
    // Index 47 is one past the last of the 47 names, so the caption's first line is empty.
    pads[2].soundIndex = 47;
    EXPECT_EQ(drumCaption(pads[2], buildDrumSoundNames()), QStringLiteral("\n\r(HOME)"));
}

}  // namespace
