// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "drums/drumpads.h"
#include "filetools.h"
#include "midi/instruments.h"
#include "settings/settings.h"
#include "support/testfolders.h"

namespace {

// The file the first start writes, from the table of keys and defaults.
const QByteArray kDefaultFile =
    "[SETINGAN UTAMA]\n"
    "Instrument=Acoustic Grand Piano\n"
    "Tone Piano=0\n"
    "Volume Piano=64\n"
    "Volume Drum=64\n"
    "Lihat Keys Piano=1\n"
    "Reverb=1\n"
    "Oktave=0\n"
    "\n"
    "[SETINGAN DRUM KEYS]\n"
    "Key Type=0\n"
    "Key 0=13\n"
    "Key 1=14\n"
    "Key 2=15\n"
    "Key 3=8\n"
    "Key 4=20\n"
    "Key 5=22\n"
    "Key 6=7\n"
    "Key 7=1\n"
    "Key 8=5\n"
    "Key 9=9\n"
    "Key 10=2\n"
    "Key 11=11\n"
    "Key 12=19\n"
    "Key 13=43\n"
    "Key 14=30\n"
    "Key 15=42\n"
    "\n"
    "[MIDI OUT]\n"
    "Port=\n"
    "SoundFont=\n"
    "Gain=\n"
    "Period Size=\n"
    "Periods=\n"
    "\n"
    "[MIDI IN]\n"
    "Port=\n"
    "\n"
    "[WAVE]\n"
    "Source=program\n";

// The sound index buildDrumPads gives each pad, in pad order. It matches the Key 0 to Key 15 lines
// of kDefaultFile.
const uint8_t kDefaultSounds[kDrumPadCount] = {13, 14, 15, 8, 20, 22, 7, 1, 5, 9, 2, 11, 19, 43, 30, 42};

// What start-up holds after the settings are loaded.
struct Started {
    AppState state;
    DrumPadTable pads;
    QString instrument;
    // What loadSettings returns from the MIDI OUT section. Unset numbers are empty optionals.
    MidiOutChoice output;
};

// Start-up's part: pads at their defaults, then the file.
Started start(const TestFolders& folders) {
    Started s;
    s.state.showKeyLetters = 7;  // anything the load must overwrite
    s.state.reverbOn = 7;
    s.state.currentProgram = 99;
    // Pads get their defaults before the load, so a pad whose key is absent keeps its default
    // sound.
    buildDrumPads(s.pads);
    s.instrument = QStringLiteral("not loaded");
    // loadSettings fills state, pads and the instrument name in place, and returns the MIDI OUT
    // choice.
    s.output = loadSettings(folders.paths(), buildInstrumentCatalogue(), s.state, s.pads, s.instrument);
    return s;
}

bool save(const TestFolders& folders, const Started& s) {
    return saveSettings(folders.paths(), s.state, s.pads, s.instrument);
}

QString cfg(const TestFolders& folders) { return folders.paths().settingsFile(); }

// With no file, every value takes its default. The first save writes exactly kDefaultFile, with LF
// endings and no other file in the program folder.
TEST(Settings, FirstStartWritesTheDefaultFile) {
    TestFolders folders;
    Started s = start(folders);
    EXPECT_EQ(s.instrument, QStringLiteral("Acoustic Grand Piano"));
    EXPECT_EQ(s.state.currentProgram, 0);
    EXPECT_EQ(s.state.toneShift, 0);
    EXPECT_EQ(s.state.pianoVelocity, 64);
    EXPECT_EQ(s.state.drumVelocity, 64);
    EXPECT_EQ(s.state.showKeyLetters, 1);
    EXPECT_EQ(s.state.reverbOn, 1);
    EXPECT_EQ(s.state.currentOctave, 0);
    for (int i = 0; i < kDrumPadCount; ++i) {
        EXPECT_FALSE(s.pads[i].inputKind);
        EXPECT_EQ(s.pads[i].soundIndex, kDefaultSounds[i]) << i;
    }
    EXPECT_TRUE(s.output.portName.isEmpty());
    EXPECT_TRUE(s.output.soundFont.isEmpty());
    EXPECT_FALSE(s.output.gain.has_value());
    EXPECT_FALSE(s.output.periodSize.has_value());
    EXPECT_FALSE(s.output.periods.has_value());

    ASSERT_TRUE(save(folders, s));
    EXPECT_EQ(readBytes(cfg(folders)), kDefaultFile);
    EXPECT_EQ(filesIn(folders.programFolder()), QStringList{QStringLiteral("Vemo.cfg")});

    // The second start finds the same values and the file stays as it is.
    Started again = start(folders);
    ASSERT_TRUE(save(folders, again));
    EXPECT_EQ(readBytes(cfg(folders)), kDefaultFile);
}

TEST(Settings, ChangedValuesSurviveARestart) {
    TestFolders folders;
    Started s = start(folders);
    // The trailing blank is kept in the file. The look-up trims it, so the next start finds
    // program 73.
    s.instrument = QStringLiteral("Flute ");
    s.state.toneShift = 20;
    s.state.pianoVelocity = 127;
    s.state.drumVelocity = 0;
    s.state.showKeyLetters = 0;
    s.state.reverbOn = 0;
    s.state.currentOctave = -2;
    for (int i = 0; i < kDrumPadCount; ++i) {
        s.pads[i].inputKind = true;
        // Pad i gets 46 - i, giving 46 down to 31, so every pad differs from its default.
        s.pads[i].soundIndex = static_cast<uint8_t>(46 - i);
    }
    ASSERT_TRUE(save(folders, s));

    Started again = start(folders);
    EXPECT_EQ(again.state.currentProgram, 73);
    EXPECT_EQ(again.instrument.trimmed(), QStringLiteral("Flute"));
    EXPECT_EQ(again.state.toneShift, 20);
    EXPECT_EQ(again.state.pianoVelocity, 127);
    EXPECT_EQ(again.state.drumVelocity, 0);
    EXPECT_EQ(again.state.showKeyLetters, 0);
    EXPECT_EQ(again.state.reverbOn, 0);
    EXPECT_EQ(again.state.currentOctave, -2);
    for (int i = 0; i < kDrumPadCount; ++i) {
        EXPECT_TRUE(again.pads[i].inputKind);
        EXPECT_EQ(again.pads[i].soundIndex, 46 - i);
    }
    // Pads set to joystick input are saved as "Key Type=-1".
    EXPECT_NE(readBytes(cfg(folders)).indexOf("Key Type=-1\n"), -1);
}

// Any Key Type that reads as a nonzero integer selects joystick input for all pads. "joy" has no
// digits, so it reads as 0, which means keyboard input.
TEST(Settings, KeyTypeOtherThanZeroGivesJoystickCaptionsToAllPads) {
    struct Case {
        const char* value;
        bool joystick;
    };
    const DrumSoundNames names = buildDrumSoundNames();
    for (const Case& c : {Case{"-1", true}, Case{"1", true}, Case{"5", true}, Case{"0", false}, Case{"joy", false}}) {
        SCOPED_TRACE(c.value);
        TestFolders folders;
        writeBytes(cfg(folders), QByteArray("[SETINGAN DRUM KEYS]\nKey Type=") + c.value + "\n");
        Started s = start(folders);
        for (int i = 0; i < kDrumPadCount; ++i) {
            EXPECT_EQ(s.pads[i].inputKind, c.joystick) << i;
            const QString trigger = c.joystick ? s.pads[i].joyName : s.pads[i].keyName;
            // A caption ends with the pad's trigger in brackets: the joystick name or the key
            // name, depending on inputKind.
            EXPECT_TRUE(drumCaption(s.pads[i], names).endsWith(QLatin1Char('(') + trigger + QLatin1Char(')')));
        }
        EXPECT_EQ(drumCaption(s.pads[0], names),
                  c.joystick ? QStringLiteral("High-Mid Tom\n\r(AXES -Y)") : QStringLiteral("High-Mid Tom\n\r(INSERT)"));
    }
}

// With Key 5 absent, pad 5 keeps its default 22 while the others take 30 + i. The save appends the
// absent key after the last key line of the section, so "Key 5=22" follows "Key 15=45".
TEST(Settings, PadWithoutItsKeyKeepsItsDefaultSound) {
    TestFolders folders;
    QByteArray file = "[SETINGAN DRUM KEYS]\nKey Type=0\n";
    for (int i = 0; i < kDrumPadCount; ++i) {
        if (i != 5) file += "Key " + QByteArray::number(i) + "=" + QByteArray::number(30 + i) + "\n";
    }
    writeBytes(cfg(folders), file);
    Started s = start(folders);
    for (int i = 0; i < kDrumPadCount; ++i) EXPECT_EQ(s.pads[i].soundIndex, i == 5 ? 22 : 30 + i) << i;
    ASSERT_TRUE(save(folders, s));
    EXPECT_NE(readBytes(cfg(folders)).indexOf("Key 15=45\nKey 5=22\n"), -1);
}

// The name is matched ignoring case and surrounding blanks. The caption shows it trimmed, and the
// file keeps the stored text unless no match is found. An unknown or unreadable name gives program
// 0 and writes the first catalogue name. After the 31-character cut, "Acoustic Grand Piano" plus
// blanks matches, but "Acoustic Grand PianoX" does not.
TEST(Settings, InstrumentNameIsFoundIgnoringCaseAndBlanksAndKeptAsWritten) {
    struct Case {
        const char* stored;
        int program;
        const char* shown;    // the button's caption
        const char* written;  // the value in the file after the next save
    };
    const Case cases[] = {
        {"acoustic GUITAR (steel)", 25, "acoustic GUITAR (steel)", "acoustic GUITAR (steel)"},
        {"CHURCH organ", 19, "CHURCH organ", "CHURCH organ"},
        {"Flute ", 73, "Flute", "Flute "},
        {"  flute", 73, "flute", "  flute"},
        {"Gunshot", 127, "Gunshot", "Gunshot"},
        {"Lead 8 (brass + lead)", 87, "Lead 8 (brass + lead)", "Lead 8 (brass + lead)"},
        // No such instrument: the first one, never program 128.
        {"Banjoo", 0, "Acoustic Grand Piano", "Acoustic Grand Piano"},
        {"", 0, "Acoustic Grand Piano", "Acoustic Grand Piano"},
        {"\xc3\x28\xff", 0, "Acoustic Grand Piano", "Acoustic Grand Piano"},
        // Cut to 31 characters before the look-up.
        {"Acoustic Grand Piano           X", 0, "Acoustic Grand Piano", "Acoustic Grand Piano"},
        {"Acoustic Grand PianoX", 0, "Acoustic Grand Piano", "Acoustic Grand Piano"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TestFolders folders;
        // The Reverb line after Instrument makes the startsWith check below end exactly at the
        // Instrument line's break.
        writeBytes(cfg(folders), QByteArray("[SETINGAN UTAMA]\nInstrument=") + c.stored + "\nReverb=0\n");
        Started s = start(folders);
        EXPECT_EQ(s.state.currentProgram, c.program);
        EXPECT_EQ(s.instrument, QString::fromUtf8(c.shown));
        ASSERT_TRUE(save(folders, s));
        EXPECT_TRUE(readBytes(cfg(folders)).startsWith(QByteArray("[SETINGAN UTAMA]\nInstrument=") + c.written + "\n"));
        const Started again = start(folders);
        EXPECT_EQ(again.state.currentProgram, c.program);
        EXPECT_EQ(again.instrument, QString::fromUtf8(c.shown));
    }
}

// -2 and 2 are the lowest and highest octaves. Both must load, and save, unchanged.
TEST(Settings, OktaveReachesBothEnds) {
    for (int octave : {-2, 2}) {
        TestFolders folders;
        writeBytes(cfg(folders), "[SETINGAN UTAMA]\nOktave=" + QByteArray::number(octave) + "\n");
        Started s = start(folders);
        EXPECT_EQ(s.state.currentOctave, octave);
        // Adding 2 maps the octave range -2 .. 2 onto 0 .. 4.
        EXPECT_EQ(s.state.currentOctave + 2, octave < 0 ? 0 : 4);  // option "1" or "5"
        ASSERT_TRUE(save(folders, s));
        EXPECT_NE(readBytes(cfg(folders)).indexOf("\nOktave=" + QByteArray::number(octave) + "\n"), -1);
    }
}

TEST(Settings, ReverbIsStoredAndSavedAsGiven) {
    TestFolders folders;
    writeBytes(cfg(folders), "[SETINGAN UTAMA]\nInstrument=Church Organ\nReverb=1\n");
    Started s = start(folders);
    EXPECT_EQ(s.state.reverbOn, 1);
    EXPECT_EQ(s.state.currentProgram, 19);
    s.state.reverbOn = 0;  // the Reverb box's handler: Church Organ has no reverb
    ASSERT_TRUE(save(folders, s));
    EXPECT_NE(readBytes(cfg(folders)).indexOf("\nReverb=0\n"), -1);
    // A fresh start reads the saved 0 back.
    EXPECT_EQ(start(folders).state.reverbOn, 0);
}

// Tone Piano is held in 0 .. 20, and the volumes in 0 .. 127 with default 64. Oktave is held in -2
// .. 2. Text without digits gives the key's default, while leading digits count ("100abc" gives
// 100). For Lihat Keys Piano and Reverb, every value here other than "0" gives 1, including -1, 2,
// 65536 and an empty value.
TEST(Settings, ValuesOutOfRangeOrNotNumbersGiveSaneValues) {
    struct Case {
        const char* key;
        const char* value;
        int expected;
    };
    const Case cases[] = {
        {"Tone Piano", "21", 20},       {"Tone Piano", "-1", 0},         {"Tone Piano", "300", 20},
        {"Tone Piano", "ten", 0},       {"Volume Piano", "128", 127},    {"Volume Piano", "-5", 0},
        {"Volume Piano", "256", 127},   {"Volume Piano", "loud", 64},    {"Volume Piano", "99999999999", 127},
        {"Volume Drum", "1000", 127},   {"Volume Drum", "x", 64},        {"Volume Drum", "100abc", 100},
        {"Oktave", "3", 2},             {"Oktave", "-3", -2},            {"Oktave", "-32769", -2},
        {"Oktave", "up", 0},            {"Lihat Keys Piano", "-1", 1},   {"Lihat Keys Piano", "2", 1},
        {"Lihat Keys Piano", "no", 1},  {"Lihat Keys Piano", "0", 0},    {"Reverb", "65536", 1},
        {"Reverb", "", 1},              {"Reverb", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        TestFolders folders;
        writeBytes(cfg(folders), QByteArray("[SETINGAN UTAMA]\n") + c.key + "=" + c.value + "\n");
        const Started s = start(folders);
        const QByteArray key = c.key;
        // Picks the state field that the case's key loads into.
        const int got = key == "Tone Piano"         ? s.state.toneShift
                        : key == "Volume Piano"     ? s.state.pianoVelocity
                        : key == "Volume Drum"      ? s.state.drumVelocity
                        : key == "Oktave"           ? s.state.currentOctave
                        : key == "Lihat Keys Piano" ? s.state.showKeyLetters
                                                    : s.state.reverbOn;
        EXPECT_EQ(got, c.expected);
    }

    // Sounds: clamped into 0 .. 46; text gives the pad's default.
    TestFolders folders;
    // 47 and 300 are held at 46, and -1 at 0. "snare" gives pad 2 its default 15. 46 is the
    // highest value kept as is.
    writeBytes(cfg(folders), "[SETINGAN DRUM KEYS]\nKey 0=47\nKey 1=-1\nKey 2=snare\nKey 3=300\nKey 4=46\n");
    const Started s = start(folders);
    EXPECT_EQ(s.pads[0].soundIndex, 46);
    EXPECT_EQ(s.pads[1].soundIndex, 0);
    EXPECT_EQ(s.pads[2].soundIndex, 15);
    EXPECT_EQ(s.pads[3].soundIndex, 46);
    EXPECT_EQ(s.pads[4].soundIndex, 46);
}

// An absent or blank Gain stays unset. Numbers are held in 0 .. 10, so 11 and 1e9 give 10 and -1
// gives 0. "loud", "nan" and the comma in "2,5" leave it unset.
TEST(Settings, GainIsTheSynthesizersLevelFromZeroToTen) {
    struct Case {
        const char* line;  // the line in [MIDI OUT], or nullptr for none
        std::optional<double> gain;
    };
    const Case cases[] = {
        {nullptr, std::nullopt}, {"Gain=", std::nullopt},   {"Gain=  ", std::nullopt}, {"Gain=2.5", 2.5},
        {"Gain= 0.7 ", 0.7},     {"Gain=0", 0.0},           {"Gain=10", 10.0},         {"Gain=11", 10.0},
        {"Gain=1e9", 10.0},      {"Gain=-1", 0.0},          {"Gain=loud", std::nullopt}, {"Gain=nan", std::nullopt},
        {"Gain=2,5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "no Gain line");
        TestFolders folders;
        writeBytes(cfg(folders), QByteArray("[MIDI OUT]\nPort=\n") + (c.line ? QByteArray(c.line) + "\n" : ""));
        const Started s = start(folders);
        ASSERT_EQ(s.output.gain.has_value(), c.gain.has_value());
        if (c.gain) {
            EXPECT_DOUBLE_EQ(*s.output.gain, *c.gain);
        }
        // A save keeps what the user wrote, and adds the key when it is missing.
        ASSERT_TRUE(save(folders, s));
        const QByteArray written = readBytes(cfg(folders));
        // The line is kept as the user wrote it. Where there was none, an empty "Gain=" is added.
        EXPECT_NE(written.indexOf("\n" + QByteArray(c.line ? c.line : "Gain=") + "\n"), -1) << written.constData();
    }
}

// Period Size is held in 64 .. 4096 and Periods in 2 .. 8. Unlike SecureFile's readInteger, text
// that is not wholly an integer leaves the value unset, as "256.5", "0x100" and "two" do. So does
// a number too large for int, which is not saturated.
TEST(Settings, PeriodSizeAndPeriodsSetTheSynthesizersBuffer) {
    struct Case {
        const char* line;  // the line in [MIDI OUT], or nullptr for none
        const char* key;
        std::optional<int> value;
    };
    const Case cases[] = {
        {nullptr, "Period Size=", std::nullopt},
        {"Period Size=", "Period Size=", std::nullopt},
        {"Period Size= ", "Period Size=", std::nullopt},
        {"Period Size=512", "Period Size=", 512},
        {"Period Size= 128 ", "Period Size=", 128},
        {"Period Size=64", "Period Size=", 64},
        {"Period Size=63", "Period Size=", 64},
        {"Period Size=0", "Period Size=", 64},
        {"Period Size=-256", "Period Size=", 64},
        {"Period Size=4096", "Period Size=", 4096},
        {"Period Size=4097", "Period Size=", 4096},
        {"Period Size=99999999999999999999", "Period Size=", std::nullopt},
        {"Period Size=256.5", "Period Size=", std::nullopt},
        {"Period Size=0x100", "Period Size=", std::nullopt},
        {"Period Size=big", "Period Size=", std::nullopt},
        {nullptr, "Periods=", std::nullopt},
        {"Periods=", "Periods=", std::nullopt},
        {"Periods=3", "Periods=", 3},
        {"Periods=1", "Periods=", 2},
        {"Periods=8", "Periods=", 8},
        {"Periods=9", "Periods=", 8},
        {"Periods=two", "Periods=", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : c.key);
        TestFolders folders;
        writeBytes(cfg(folders), QByteArray("[MIDI OUT]\nPort=\n") + (c.line ? QByteArray(c.line) + "\n" : ""));
        const Started s = start(folders);
        const bool size = QByteArray(c.key) == "Period Size=";
        const std::optional<int> got = size ? s.output.periodSize : s.output.periods;
        EXPECT_EQ(got, c.value);
        // Setting one key leaves the other unset.
        EXPECT_FALSE((size ? s.output.periods : s.output.periodSize).has_value());
        // A save keeps what the user wrote, and adds the key, empty, when it is missing.
        ASSERT_TRUE(save(folders, s));
        const QByteArray written = readBytes(cfg(folders));
        EXPECT_NE(written.indexOf("\n" + QByteArray(c.line ? c.line : c.key) + "\n"), -1) << written.constData();
    }
}

TEST(Settings, BrokenFilesStartWithDefaultsAndAreRepaired) {
    QByteArray junk;
    // A repeatable byte pattern that is not text.
    for (int i = 0; i < 8192; ++i) junk.append(static_cast<char>((i * 131 + 7) % 256));
    struct Case {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"junk", junk},
        {"long line", QByteArray("[SETINGAN UTAMA]\nNotes=") + QByteArray(1 << 20, 'P') + "\n"},
        {"no sections", "Tone Piano=5\nVolume Drum=3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolders folders;
        writeBytes(cfg(folders), c.content);
        Started s = start(folders);
        EXPECT_EQ(s.instrument, QStringLiteral("Acoustic Grand Piano"));
        EXPECT_EQ(s.state.currentProgram, 0);
        EXPECT_EQ(s.state.toneShift, 0);
        EXPECT_EQ(s.state.drumVelocity, 64);
        for (int i = 0; i < kDrumPadCount; ++i) EXPECT_EQ(s.pads[i].soundIndex, kDefaultSounds[i]);
        ASSERT_TRUE(save(folders, s));
        const QByteArray after = readBytes(cfg(folders));
        EXPECT_TRUE(after.startsWith(c.content));  // nothing of the user's file is lost
        // The next start reads every key back.
        Started again = start(folders);
        EXPECT_EQ(again.state.currentProgram, 0);
        EXPECT_EQ(again.state.reverbOn, 1);
        EXPECT_EQ(again.state.showKeyLetters, 1);
    }
}

// A read-only file is still read: Koto gives program 107, and Volume Piano 300 is held at 127. The
// save fails with one stderr line, leaves the bytes unchanged and creates no other file.
TEST(Settings, ReadOnlyFileStartsWithItsValuesAndSaysWhyItIsNotSaved) {
    TestFolders folders;
    const QByteArray content = "[SETINGAN UTAMA]\nInstrument=Koto\nVolume Piano=300\n";
    writeBytes(cfg(folders), content);
    QFile::setPermissions(cfg(folders), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    Started s = start(folders);
    EXPECT_EQ(s.state.currentProgram, 107);
    EXPECT_EQ(s.state.pianoVelocity, 127);
    StderrCapture err;
    EXPECT_FALSE(save(folders, s));
    EXPECT_EQ(lineCount(err.take()), 1);
    EXPECT_EQ(readBytes(cfg(folders)), content);
    EXPECT_EQ(filesIn(folders.programFolder()), QStringList{QStringLiteral("Vemo.cfg")});
}

// A save changes only the value that differs ("Tone Piano = 3" becomes "= 12", keeping its
// blanks). Absent keys go after the last key of their section, and the final line without a break
// gets CR LF. Sections not in the file are appended at the end after a blank line, all with the
// file's CR LF endings. Banjo gives program 105.
TEST(Settings, OtherSectionsKeysAndCommentsSurviveASave) {
    TestFolders folders;
    const QByteArray before =
        "; Vemo settings, edited by hand\r\n"
        "[Window]\r\n"
        "Left=100\r\n"
        "\r\n"
        "[SETINGAN UTAMA]\r\n"
        "Instrument=Banjo\r\n"
        "; my favourite\r\n"
        "Tone Piano = 3\r\n"
        "Mood=happy\r\n"
        "\r\n"
        "[SETINGAN DRUM KEYS]\r\n"
        "Key 0=1\r\n"
        "Pedal=left\r\n"
        "\r\n"
        "[MIDI OUT]\r\n"
        "Port=My Synth:0\r\n"
        "SoundFont=/home/me/sf2/Big Kit.sf2\r\n"
        "\r\n"
        "[Zzz]\r\n"
        "last=line without end";
    writeBytes(cfg(folders), before);
    Started s = start(folders);
    EXPECT_EQ(s.state.currentProgram, 105);
    EXPECT_EQ(s.output.portName, QStringLiteral("My Synth:0"));
    EXPECT_EQ(s.output.soundFont, QStringLiteral("/home/me/sf2/Big Kit.sf2"));
    s.state.toneShift = 12;
    ASSERT_TRUE(save(folders, s));

    // Key 0 is already in the file, so only Key Type and Keys 1 .. 15 are appended after
    // "Pedal=left".
    QByteArray drumKeys = "Key Type=0\r\n";
    for (int i = 1; i < kDrumPadCount; ++i) {
        drumKeys += "Key " + QByteArray::number(i) + "=" + QByteArray::number(kDefaultSounds[i]) + "\r\n";
    }
    const QByteArray expected =
        "; Vemo settings, edited by hand\r\n"
        "[Window]\r\n"
        "Left=100\r\n"
        "\r\n"
        "[SETINGAN UTAMA]\r\n"
        "Instrument=Banjo\r\n"
        "; my favourite\r\n"
        "Tone Piano = 12\r\n"
        "Mood=happy\r\n"
        "Volume Piano=64\r\n"
        "Volume Drum=64\r\n"
        "Lihat Keys Piano=1\r\n"
        "Reverb=1\r\n"
        "Oktave=0\r\n"
        "\r\n"
        "[SETINGAN DRUM KEYS]\r\n"
        "Key 0=1\r\n"
        "Pedal=left\r\n" +
        drumKeys +
        "\r\n"
        "[MIDI OUT]\r\n"
        "Port=My Synth:0\r\n"
        "SoundFont=/home/me/sf2/Big Kit.sf2\r\n"
        "Gain=\r\n"
        "Period Size=\r\n"
        "Periods=\r\n"
        "\r\n"
        "[Zzz]\r\n"
        "last=line without end\r\n"
        "\r\n"
        "[MIDI IN]\r\n"
        "Port=\r\n"
        "\r\n"
        "[WAVE]\r\n"
        "Source=program\r\n";
    EXPECT_EQ(readBytes(cfg(folders)), expected);
}

TEST(Settings, UnwritableFolderKeepsTheValuesForThisRun) {
    TestFolders folders;
    AppPaths paths = folders.paths();
    // Points the settings at a folder that does not exist. The load then finds no file and uses
    // defaults.
    paths.settingsFolder = folders.file(QStringLiteral("no such folder"));
    AppState state;
    DrumPadTable pads;
    buildDrumPads(pads);
    QString instrument;
    loadSettings(paths, buildInstrumentCatalogue(), state, pads, instrument);
    state.toneShift = 5;
    StderrCapture err;
    // The failed save reports one line, keeps this run's values in memory and does not create the
    // folder.
    EXPECT_FALSE(saveSettings(paths, state, pads, instrument));
    EXPECT_EQ(lineCount(err.take()), 1);
    EXPECT_EQ(state.toneShift, 5);
    EXPECT_EQ(instrument, QStringLiteral("Acoustic Grand Piano"));
    EXPECT_FALSE(QFileInfo::exists(paths.settingsFolder));
}


// Only Port in the MIDI IN section counts, trimmed. The MIDI OUT Port is ignored, and "none" is
// returned as written.
TEST(Settings, MidiInPortIsReadWithoutItsBlanks) {
    const struct {
        const char* file;  // nullptr: no file
        const char* port;
    } cases[] = {
        {nullptr, ""},
        {"[MIDI OUT]\nPort=Synth\n", ""},
        {"[MIDI IN]\nPort=\n", ""},
        {"[MIDI IN]\nPort=none\n", "none"},
        {"[MIDI IN]\nPort=  oxygen 49 \n", "oxygen 49"},
        {"[MIDI OUT]\nPort=Synth\n[MIDI IN]\nPort=Keystation:0\n", "Keystation:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        TestFolders folders;
        if (c.file) writeBytes(cfg(folders), c.file);
        EXPECT_EQ(loadMidiInPort(folders.paths()), QString::fromUtf8(c.port));
    }
}

// Blank, absent or any-case "program" gives Program. Any-case "input", once trimmed, gives Input.
// Anything else is a Named source, with its name trimmed.
TEST(Settings, WaveSourceIsTheProgramUnlessInputOrASourceIsNamed) {
    using Kind = WaveSource::Kind;
    const struct {
        const char* file;  // nullptr: no file
        Kind kind;
        const char* name;
    } cases[] = {
        {nullptr, Kind::Program, ""},
        {"[MIDI IN]\nPort=\n", Kind::Program, ""},
        {"[WAVE]\n", Kind::Program, ""},
        {"[WAVE]\nSource=\n", Kind::Program, ""},
        {"[WAVE]\nSource=   \n", Kind::Program, ""},
        {"[WAVE]\nSource=program\n", Kind::Program, ""},
        {"[wave]\nsource= PROGRAM \n", Kind::Program, ""},
        {"[WAVE]\nSource=Input\n", Kind::Input, ""},
        {"[WAVE]\nSource=  input\t\n", Kind::Input, ""},
        {"[WAVE]\nSource=vemo_test.monitor\n", Kind::Named, "vemo_test.monitor"},
        {"[WAVE]\nSource= alsa_input.usb-Focusrite_Scarlett_2i2-00.analog-stereo \n", Kind::Named,
         "alsa_input.usb-Focusrite_Scarlett_2i2-00.analog-stereo"},
        {"[WAVE]\nSource=@DEFAULT_MONITOR@\n", Kind::Named, "@DEFAULT_MONITOR@"},
        // Near misses name a source: the sound server says whether it has one.
        {"[WAVE]\nSource=programs\n", Kind::Named, "programs"},
        {"[WAVE]\nSource=line input\n", Kind::Named, "line input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        TestFolders folders;
        if (c.file) writeBytes(cfg(folders), c.file);
        const WaveSource source = loadWaveSource(folders.paths());
        EXPECT_EQ(source.kind, c.kind);
        EXPECT_EQ(source.name, QString::fromUtf8(c.name));
    }
}

TEST(Settings, WaveSourceAsWrittenSurvivesTheSavesAtStartAndExit) {
    const QByteArray lines[] = {"Source = Input \r\n", "Source=vemo_test.monitor\r\n", "Source=\r\n",
                                "Source=PROGRAM\r\n"};
    for (const QByteArray& line : lines) {
        SCOPED_TRACE(line.toStdString());
        TestFolders folders;
        const QByteArray before = "[SETINGAN UTAMA]\r\nOktave=1\r\n\r\n[WAVE]\r\n" + line + "; mine\r\n";
        writeBytes(cfg(folders), before);
        // Read before any save, so the result after two saves can be compared with it.
        const WaveSource loaded = loadWaveSource(folders.paths());
        Started s = start(folders);
        ASSERT_TRUE(save(folders, s));  // start-up
        s.state.currentOctave = -1;
        ASSERT_TRUE(save(folders, s));  // exit
        const QByteArray after = readBytes(cfg(folders));
        // The Source line keeps its blanks, case and CR LF. The comment line after it stays, and
        // neither the section nor the key is duplicated.
        EXPECT_TRUE(after.contains("\r\n[WAVE]\r\n" + line + "; mine\r\n")) << after.toStdString();
        EXPECT_EQ(after.count("[WAVE]"), 1);
        EXPECT_EQ(after.count("Source"), 1);
        EXPECT_EQ(loadWaveSource(folders.paths()), loaded);
    }
}

TEST(Settings, ChosenPortsAreStoredAsAHandEditWouldBeAndReadBack) {
    TestFolders folders;
    const QByteArray before =
        "; mine\r\n"
        "[MIDI OUT]\r\n"
        "Port=\r\n"
        "; the big one\r\n"
        "SoundFont=/home/me/Big.sf2\r\n"
        "\r\n"
        "[Zzz]\r\n"
        "last=1\r\n";
    writeBytes(cfg(folders), before);
    // storeMidiPort changes only Port in the chosen section. The comment between the keys stays,
    // and the absent MIDI IN section is appended after a blank line with CR LF endings.
    ASSERT_TRUE(storeMidiPort(folders.paths(), MidiPortSection::Out, QStringLiteral("Vemo Test Synth:fsin")));
    ASSERT_TRUE(storeMidiPort(folders.paths(), MidiPortSection::In, QStringLiteral("Keystation")));
    const QByteArray expected =
        "; mine\r\n"
        "[MIDI OUT]\r\n"
        "Port=Vemo Test Synth:fsin\r\n"
        "; the big one\r\n"
        "SoundFont=/home/me/Big.sf2\r\n"
        "\r\n"
        "[Zzz]\r\n"
        "last=1\r\n"
        "\r\n"
        "[MIDI IN]\r\n"
        "Port=Keystation\r\n";
    EXPECT_EQ(readBytes(cfg(folders)), expected);
    EXPECT_EQ(loadMidiInPort(folders.paths()), QStringLiteral("Keystation"));
    Started s = start(folders);
    EXPECT_EQ(s.output.portName, QStringLiteral("Vemo Test Synth:fsin"));
    EXPECT_EQ(s.output.soundFont, QStringLiteral("/home/me/Big.sf2"));

    // Back to the defaults: the keys stay, empty; a save at exit keeps them.
    ASSERT_TRUE(storeMidiPort(folders.paths(), MidiPortSection::In, QString()));
    ASSERT_TRUE(storeMidiPort(folders.paths(), MidiPortSection::Out, QString()));
    EXPECT_EQ(loadMidiInPort(folders.paths()), QString());
    // An empty port keeps the Port key with an empty value. The next start reads it as no chosen
    // port.
    s = start(folders);
    EXPECT_TRUE(s.output.portName.isEmpty());
    ASSERT_TRUE(save(folders, s));
    const QByteArray saved = readBytes(cfg(folders));
    EXPECT_TRUE(saved.contains("[MIDI OUT]\r\nPort=\r\n; the big one\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\r\n[MIDI IN]\r\nPort=\r\n")) << saved.toStdString();
}

TEST(Settings, ChosenPortThatCannotBeStoredSaysSoOnce) {
    TestFolders folders;
    AppPaths paths = folders.paths();
    paths.settingsFolder = folders.file(QStringLiteral("no such folder"));
    StderrCapture err;
    // Storing into a folder that does not exist fails and writes exactly one line to stderr.
    EXPECT_FALSE(storeMidiPort(paths, MidiPortSection::In, QStringLiteral("Keystation")));
    EXPECT_EQ(lineCount(err.take()), 1);
}

}  // namespace
