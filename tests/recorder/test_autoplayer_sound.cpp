// SPDX-License-Identifier: GPL-3.0-or-later
// A melody recorded on track 1 and played back, heard through the test's
// PulseAudio server.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "app/toolkit/toolkit.h"
#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "app/windows/autoplayer.h"
#include "support/audiocheck.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"

namespace {

TEST(AutoPlayerSound, TheKeyQRecordedOnTrack1PlaysBackAsMiddleC) {
    TestFolders folders;
    AppState state;  // octave option 3, tone 0: "Q" is note 60
    state.pianoVelocity = 110;
    ScriptedDialogs dialogs;
    FluidSynthPort port;
    MidiDrum midi(state, dialogs, port);
    QWidget window;
    toolkit::placeTwips(&window, 0, 0, 7815, 7275);
    auto* frame4 = new QGroupBox(QStringLiteral("Auto Player && Recorder"), &window);
    toolkit::placeTwips(frame4, 2400, 5760, 5415, 735);
    TrackMachine tracks(state, midi, dialogs, folders.programFolder());
    AutoPlayer panel(frame4, tracks);
    window.show();

    tracks.setEnabled(true);
    ASSERT_EQ(midi.openMidiPort(), 0u) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    state.powerOn = true;

    QTest::mouseClick(panel.chkAuto[1], Qt::LeftButton);
    QTest::qWait(300);
    midi.sendChannelMessage(144, 0, 60, 100);  // "Q" goes down
    QTest::qWait(700);
    midi.sendChannelMessage(128, 0, 60, 0);  // and up
    QTest::qWait(200);
    QTest::mouseClick(panel.chkAuto[1], Qt::LeftButton);
    ASSERT_TRUE(tracks.engine().track1Melodies[0].hasRecording());
    QTest::qWait(1500);  // the live note dies away

    MonitorCapture heard;
    ASSERT_TRUE(heard.start());
    QTest::mouseClick(panel.chkAuto[0], Qt::LeftButton);
    ASSERT_TRUE(tracks.isPlaying(1));
    QTest::qWait(1100);  // the note plays from about 0.3 s to 1.0 s
    QTest::mouseClick(panel.chkAuto[0], Qt::LeftButton);
    const auto samples = heard.stop();
    ASSERT_GT(samples.size(), 30000u);
    // Silence until the recorded tick 3, then the note.
    const std::vector<float> before(samples.begin(), samples.begin() + MonitorCapture::kRate / 5);
    EXPECT_LT(rms(before), 0.001);
    const auto note = tail(samples, 0.35);
    EXPECT_GT(rms(note), 0.005);
    const auto steady = tail(samples, 0.55);  // past the attack
    EXPECT_NEAR(dominantFrequency(steady), 261.6, 261.6 * 0.03);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    tracks.setEnabled(false);
    midi.closeMidiPort();
}

}  // namespace
