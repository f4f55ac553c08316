// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown with real settings files in the test's program folder.
#include <QFile>
#include <QRegularExpression>

#include "app/toolkit/toolkit.h"
#include "support/mainwindowfixture.h"

namespace {

class Startup : public MainWindowFixture {
protected:
    // Opening with WriteOnly truncates any earlier file. ASSERT_TRUE in this void helper returns
    // from the helper only, so the calling test goes on after a failed open.
    void writeSettings(const QByteArray& text) {
        QFile f(folders.file(QStringLiteral("Vemo.cfg")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Gives an empty array when the file is missing or cannot be opened, so value() then reports
    // "<missing>" for every key.
    QByteArray settingsText() {
        QFile f(folders.file(QStringLiteral("Vemo.cfg")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Finds the first line of the form key=value anywhere in the file, whatever its section.
    // MultilineOption lets ^ and $ match at each line. Escaping keeps the key literal, and the "="
    // that must follow it stops "Key 1" from matching a line "Key 15=42". Trimming drops a
    // trailing carriage return, so "Key 15=42\r" still gives "42".
    QString value(const QString& key) {
        const QRegularExpression re(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(key)),
                                    QRegularExpression::MultilineOption);
        const auto m = re.match(QString::fromUtf8(settingsText()));
        // "<missing>" keeps an absent key apart from a key written with an empty value.
        return m.hasMatch() ? m.captured(1).trimmed() : QStringLiteral("<missing>");
    }
};

TEST_F(Startup, FirstStartShowsTheDefaultsAndWritesTheFile) {
    start();
    EXPECT_EQ(window->Command2->text(), QStringLiteral("Acoustic Grand Piano"));
    EXPECT_EQ(window->state().currentProgram, 0);
    // The octave buttons map index = octave + 2, as the later checks show: [0] is octave -2 and
    // [4] is octave 2, so [2] is octave 0.
    EXPECT_TRUE(window->optOktave[2]->isChecked());
    EXPECT_EQ(window->scrlTone->value(), 0);
    EXPECT_EQ(window->scrlVelocity->value(), 64);
    EXPECT_EQ(window->scrVolDrum->value(), 64);
    EXPECT_TRUE(window->chkSKey->isChecked());
    EXPECT_EQ(window->Command1[10]->text(), QStringLiteral("\r\n\r\n\r\n\r\n\r\nQ"));
    EXPECT_TRUE(window->chkReverb->isChecked());
    EXPECT_EQ(window->state().reverbOn, 1);
    const QByteArray text = settingsText();
    EXPECT_TRUE(text.startsWith("[SETINGAN UTAMA]\n")) << text.toStdString();
    EXPECT_EQ(value(QStringLiteral("Instrument")), QStringLiteral("Acoustic Grand Piano"));
    EXPECT_EQ(value(QStringLiteral("Key 15")), QStringLiteral("42"));
}

TEST_F(Startup, StoredValuesComeBackAndAreSavedAtExit) {
    // The instrument is written in lower case, the drum key table names only pad 0, and the reverb
    // flag is on for an instrument that has none.
    writeSettings(
        "[SETINGAN UTAMA]\nInstrument=church organ\nTone Piano=5\nVolume Piano=100\nVolume Drum=30\n"
        "Lihat Keys Piano=0\nReverb=1\nOktave=-2\n[SETINGAN DRUM KEYS]\nKey Type=-1\nKey 0=21\n");
    start();
    EXPECT_EQ(window->Command2->text(), QStringLiteral("church organ")) << "shown as written";
    // Lower-case "church organ" still resolves to program 19, while the label keeps the text as
    // written.
    EXPECT_EQ(window->state().currentProgram, 19);
    EXPECT_TRUE(window->chkReverb->isChecked()) << "the box keeps the stored state";
    EXPECT_EQ(window->state().reverbOn, 0) << "but the organ has no reverb";
    EXPECT_TRUE(window->optOktave[0]->isChecked());
    EXPECT_EQ(window->state().currentOctave, -2);
    EXPECT_EQ(window->scrlTone->value(), 5);
    EXPECT_EQ(window->scrlVelocity->value(), 100);
    EXPECT_EQ(window->scrVolDrum->value(), 30);
    EXPECT_FALSE(window->chkSKey->isChecked());
    EXPECT_EQ(window->cmdDrum[0]->text(), QStringLiteral("Cowbell\n\r(AXES -Y)"));
    EXPECT_EQ(window->cmdDrum[5]->text(), QStringLiteral("Crash Cymbal 2\n\r(BUTTON 2)")) << "default sound";
    // The file already holds the start-up values before any user action.
    EXPECT_EQ(value(QStringLiteral("Reverb")), QStringLiteral("0")) << "the start-up save stores the effective flag";

    powerOn();
    // 0xC0 in the low byte is a program change on channel 0, and the next byte, 0x13, is program
    // 19.
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{0x000013C0u}) << "program change 19";
    window->optOktave[4]->setChecked(true);
    window->scrlTone->setValue(7);
    // After the click on Command3, the file holds the changed octave and tone.
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    EXPECT_EQ(value(QStringLiteral("Oktave")), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("Tone Piano")), QStringLiteral("7"));
    EXPECT_EQ(value(QStringLiteral("Instrument")), QStringLiteral("church organ"));

    // The second start reads the same folder, so it loads what the first run saved.
    start();
    EXPECT_TRUE(window->optOktave[4]->isChecked());
    EXPECT_FALSE(window->chkReverb->isChecked()) << "Reverb 0 was saved";
}

TEST_F(Startup, AnInstrumentThatMatchesNothingPlaysTheGrandPiano) {
    writeSettings("[SETINGAN UTAMA]\nInstrument=Kazoo\n");
    start();
    EXPECT_EQ(window->Command2->text(), QStringLiteral("Acoustic Grand Piano"));
    powerOn();
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{0x000000C0u}) << "never program 128";
}

TEST_F(Startup, BrokenFilesStartWithSaneValues) {
    // The cases are an empty file, binary bytes with embedded NULs, numbers out of range or not
    // numbers at all, and a 100000-character instrument. The second case gives its length of 22 so
    // that the NULs are kept.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("\x00\xff\xfe[\x01garbage\x00\n=\n[[[]]]\n", 22),
        "[SETINGAN UTAMA]\nTone Piano=999\nVolume Piano=-4\nVolume Drum=abc\nOktave=7\n"
        "[SETINGAN DRUM KEYS]\nKey 3=300\n",
        "[SETINGAN UTAMA]\nInstrument=" + QByteArray(100000, 'x') + "\n",
    };
    for (const auto& text : cases) {
        writeSettings(text);
        start();
        EXPECT_GE(window->state().currentOctave, -2);
        EXPECT_LE(window->state().currentOctave, 2);
        EXPECT_LE(window->state().toneShift, 20);
        EXPECT_LE(window->state().pianoVelocity, 127);
        EXPECT_LE(window->state().drumVelocity, 127);
        // Every pad's sound must index a list of 47 sounds, 0 to 46.
        for (const auto& pad : window->drumPads()) EXPECT_LE(pad.soundIndex, 46);
        EXPECT_EQ(window->scrlTone->value(), window->state().toneShift);
        powerOn();
        QTest::keyClick(window.get(), Qt::Key_End);
        // An assert here ends the whole test, including the cases not yet run.
        ASSERT_FALSE(port->sent.empty());
        // The second byte of a short message is its first data byte. For 0x000013C0 it is 0x13, so
        // a wrapped note or program number would show as 128 or more.
        EXPECT_LT((port->sent.back() >> 8) & 0xFF, 128u);
    }
}

TEST_F(Startup, AnExternalPortThatCannotOpenGivesThePowerSwitchError) {
    writeSettings("[MIDI OUT]\nPort=No Such Synth\n");
    start(true);
    // chkStatus is the power switch. The click must leave power off and show exactly one dialog.
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    EXPECT_FALSE(window->state().powerOn);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("There's No Midi Port / Souncard"));
}

TEST_F(Startup, GainAloneInTheSettingsReachesTheSynthesizer) {
    writeSettings("[MIDI OUT]\nPort=\nSoundFont=\nGain=0.5\n");
    std::vector<MidiOutChoice> made;
    // The window is built directly with a factory that records every port choice it is asked to
    // make and hands back a RecordingPort. made.back() is the choice the power switch would open.
    frmpiano w(folders.paths(), dialogs, [&made](const MidiOutChoice& c) {
        made.push_back(c);
        return std::make_unique<RecordingPort>();
    });
    ASSERT_FALSE(made.empty());
    ASSERT_TRUE(made.back().gain.has_value()) << "the port the power switch opens plays at the default level";
    EXPECT_DOUBLE_EQ(*made.back().gain, 0.5);
}

TEST_F(Startup, PeriodSizeAndPeriodsAloneInTheSettingsReachTheSynthesizer) {
    // Each row appends one line after an empty Gain. The setting not named must stay unset.
    const struct {
        const char* lines;
        std::optional<int> periodSize, periods;
    } cases[] = {
        {"Period Size=1024\n", 1024, std::nullopt},
        {"Periods=4\n", std::nullopt, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        writeSettings(QByteArray("[MIDI OUT]\nPort=\nSoundFont=\nGain=\n") + c.lines);
        std::vector<MidiOutChoice> made;
        // Inside the lambda, c is the port choice and shadows the loop's case.
        frmpiano w(folders.paths(), dialogs, [&made](const MidiOutChoice& c) {
            made.push_back(c);
            return std::make_unique<RecordingPort>();
        });
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made.back().periodSize, c.periodSize) << "the port the power switch opens has the default buffer";
        EXPECT_EQ(made.back().periods, c.periods);
    }
}

// A sound font path that does not exist gives the same message as a port that cannot open.
TEST_F(Startup, AMissingSoundFontGivesThePowerSwitchError) {
    writeSettings("[MIDI OUT]\nSoundFont=/nonexistent/none.sf2\n");
    start(true);
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    EXPECT_FALSE(window->state().powerOn);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("There's No Midi Port / Souncard")});
}

}  // namespace
