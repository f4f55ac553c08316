// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded synthesizer across power OFF and ON: its SoundFont is loaded
// once, off the caller's thread, and the kept synthesizer starts every power
// ON as a new one would. Heard through the test's PulseAudio server.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "support/audiocheck.h"
#include "support/scripteddialogs.h"

namespace {

// Waits for the callback of a load to have run, for a few seconds at most.
bool waitFor(const std::atomic<int>& calls, int count) {
    for (int i = 0; i < 500 && calls.load() < count; ++i) QTest::qWait(10);
    return calls.load() == count;
}

TEST(KeptSynth, PowerOnAfterOffStartsSilentAndPlays) {
    AppState state;
    state.currentProgram = 19;  // Church Organ: a held note never dies away by itself
    ScriptedDialogs dialogs;
    FluidSynthPort port;
    MidiDrum midi(state, dialogs, port);
    ASSERT_EQ(midi.openMidiPort(), 0u) << dialogs.texts().join(QStringLiteral("; ")).toStdString();

    // A loud organ chord is held down when the power goes OFF.
    MonitorCapture held;
    ASSERT_TRUE(held.start());
    for (uint8_t note : {48, 55, 60, 64, 67}) midi.sendChannelMessage(144, 0, note, 127);
    midi.sendChannelMessage(144, 9, 49, 127);  // and a crash cymbal rings into the reverb
    QTest::qWait(600);
    ASSERT_GT(rms(held.stop()), kAudibleRms);
    ASSERT_EQ(midi.closeMidiPort(), 0u);
    EXPECT_FALSE(port.isOpen());

    MonitorCapture off;
    ASSERT_TRUE(off.start());
    QTest::qWait(300);
    EXPECT_LT(rms(tail(off.stop(), 0.1)), kSilentRms) << "power OFF is silent at once";

    // Power ON again: nothing of the chord, the cymbal or their reverb comes back.
    state.currentProgram = 0;
    MonitorCapture on;
    ASSERT_TRUE(on.start());
    ASSERT_EQ(midi.openMidiPort(), 0u);
    QTest::qWait(500);
    const auto quiet = on.stop();
    ASSERT_GT(quiet.size(), 10000u) << "the recorder heard the sink";
    EXPECT_LT(rms(quiet), kSilentRms) << "the kept synthesizer rang on after power ON";

    // The kept synthesizer plays, with the program sent at this power ON.
    MonitorCapture note;
    ASSERT_TRUE(note.start());
    midi.sendChannelMessage(144, 0, 69, 110);
    QTest::qWait(900);
    const auto a = note.stop();
    EXPECT_GT(rms(a), kAudibleRms);
    EXPECT_NEAR(dominantFrequency(tail(a, 0.3)), 440.0, 440.0 * 0.03);
    EXPECT_EQ(midi.closeMidiPort(), 0u);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The SoundFont is named through a link that goes away after the first power
// ON: a port that read the file again at the next ON would find nothing there.
TEST(KeptSynth, ASecondPowerOnDoesNotReadTheSoundFontAgain) {
    const QString system = FluidSynthPort::systemSoundFont();
    if (system.isEmpty()) GTEST_SKIP() << "no system SoundFont (fluid-soundfont-gm)";
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("mine.sf2"));
    ASSERT_TRUE(QFile::link(system, link));

    AppState state;
    ScriptedDialogs dialogs;
    FluidSynthPort port(link);
    MidiDrum midi(state, dialogs, port);
    ASSERT_EQ(midi.openMidiPort(), 0u);
    ASSERT_EQ(midi.closeMidiPort(), 0u);
    ASSERT_TRUE(QFile::remove(link));

    ASSERT_EQ(midi.openMidiPort(), 0u) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    midi.sendChannelMessage(144, 0, 69, 110);
    QTest::qWait(900);
    const auto a = capture.stop();
    EXPECT_GT(rms(a), kAudibleRms);
    EXPECT_NEAR(dominantFrequency(tail(a, 0.3)), 440.0, 440.0 * 0.03);
    midi.closeMidiPort();

    // A new port (a new run of the program) does look for the file, and
    // says that it is gone.
    FluidSynthPort fresh(link);
    MidiDrum freshMidi(state, dialogs, fresh);
    EXPECT_EQ(freshMidi.openMidiPort(), 68u);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("There's No Midi Port / Souncard")});
}

TEST(KeptSynth, TheLoadRunsOnItsOwnThreadAndOpenWaitsForIt) {
    AppState state;
    ScriptedDialogs dialogs;
    FluidSynthPort port;
    MidiDrum midi(state, dialogs, port);
    std::atomic<int> calls{0};
    std::atomic<bool> otherThread{false};
    const auto caller = std::this_thread::get_id();
    ASSERT_TRUE(port.prepare(0, [&] {
        otherThread = std::this_thread::get_id() != caller;
        ++calls;
    })) << "the load had nothing to do";
    // Power ON while the load runs: the open waits for it and plays.
    ASSERT_EQ(midi.openMidiPort(), 0u) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    ASSERT_TRUE(waitFor(calls, 1));
    EXPECT_TRUE(otherThread);
    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    midi.sendChannelMessage(144, 0, 69, 110);
    QTest::qWait(600);
    EXPECT_GT(rms(capture.stop()), kAudibleRms);
    midi.closeMidiPort();
    // Loaded: nothing more to prepare, and the callback is not called again.
    EXPECT_FALSE(port.prepare(0, [&] { ++calls; }));
    QTest::qWait(100);
    EXPECT_EQ(calls.load(), 1);
}

}  // namespace
