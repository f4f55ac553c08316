// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded synthesizer when it cannot sound: no sound server or no SoundFont.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <string>
#include <vector>

#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "support/scripteddialogs.h"

namespace {

// Power ON fails with "There's No Midi Port / Souncard", and standard error
// says why in words that contain each of `why`.
void expectNoPort(MidiOutPort& port, const std::vector<std::string>& why) {
    AppState state;
    ScriptedDialogs dialogs;
    MidiDrum midi(state, dialogs, port);
    testing::internal::CaptureStderr();
    EXPECT_EQ(midi.openMidiPort(), 68u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("vemo-piano: the MIDI output did not open: "), std::string::npos) << err;
    for (const std::string& w : why) EXPECT_NE(err.find(w), std::string::npos) << w << " in:\n" << err;
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("There's No Midi Port / Souncard"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR"));
    // Nothing is open: a send is refused and a close answers 5 quietly.
    EXPECT_EQ(port.send(0x00403C90), 5u);
    EXPECT_EQ(midi.closeMidiPort(), 5u);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST(SynthWithoutSound, NoSoundServerAndNoDeviceGivesNoMidiPort) {
    // The test runs with PULSE_SERVER pointing nowhere and no sound card.
    FluidSynthPort port;
    // FluidSynth's own words about each output it tried come first.
    expectNoPort(port, {"fluidsynth: ", "no sound output could be opened", "pulseaudio: ", "alsa: ", "jack: "});
}

TEST(SynthWithoutSound, MissingOrBrokenSoundFontGivesNoMidiPort) {
    QTemporaryDir dir;
    FluidSynthPort missing(dir.filePath(QStringLiteral("none.sf2")));
    expectNoPort(missing, {dir.filePath(QStringLiteral("none.sf2")).toStdString() + ": no such file"});
    QFile junk(dir.filePath(QStringLiteral("junk.sf2")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("RIFF this is not a SoundFont");
    junk.close();
    FluidSynthPort broken(junk.fileName());
    expectNoPort(broken, {"SoundFont " + junk.fileName().toStdString() + " could not be loaded: ", "fluidsynth: "});
}

// Loaded ahead of the power switch: a SoundFont that fails to load says so at
// power ON, and every power ON after that tries the file again, so that a
// file put right meanwhile plays without a restart.
TEST(SynthWithoutSound, ABrokenSoundFontLoadedAheadFailsAtEveryPowerOnUntilPutRight) {
    QTemporaryDir dir;
    const QString named = dir.filePath(QStringLiteral("mine.sf2"));
    QFile junk(named);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("RIFF this is not a SoundFont");
    junk.close();
    FluidSynthPort port(named);
    std::atomic<int> calls{0};
    ASSERT_TRUE(port.prepare(0, [&] { ++calls; }));
    for (int i = 0; i < 500 && calls == 0; ++i) QTest::qWait(10);
    ASSERT_EQ(calls.load(), 1) << "the load never ended";
    expectNoPort(port, {"SoundFont " + named.toStdString() + " could not be loaded: "});
    expectNoPort(port, {"SoundFont " + named.toStdString() + " could not be loaded: "});

    const QString system = FluidSynthPort::systemSoundFont();
    if (system.isEmpty()) GTEST_SKIP() << "no system SoundFont (fluid-soundfont-gm)";
    ASSERT_TRUE(QFile::remove(named));
    ASSERT_TRUE(QFile::link(system, named));
    // Loaded now: only the missing sound server stands in the way.
    expectNoPort(port, {"no sound output could be opened"});
}

// The program ends while the SoundFont still loads: the port waits for the
// load to end and frees what it made; no one is called afterwards.
TEST(SynthWithoutSound, DestroyedWhileTheSoundFontLoads) {
    std::atomic<int> calls{0};
    {
        FluidSynthPort port;
        if (port.soundFontPath().isEmpty()) GTEST_SKIP() << "no system SoundFont (fluid-soundfont-gm)";
        ASSERT_TRUE(port.prepare(0, [&] { ++calls; }));
    }
    const int afterDestruction = calls.load();
    QTest::qWait(300);
    EXPECT_EQ(calls.load(), afterDestruction);
}

}  // namespace
