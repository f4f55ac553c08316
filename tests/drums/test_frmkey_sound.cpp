// SPDX-License-Identifier: GPL-3.0-or-later
// "Sound Test" heard through the real synthesizer and the test's sound server.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "drums/drumpads.h"
#include "drums/frmkey.h"
#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "support/audiocheck.h"
#include "support/scripteddialogs.h"

namespace {

TEST(DrumKeyWindowSound, SoundTestIsHeard) {
    AppState state;
    state.drumVelocity = 127;
    ScriptedDialogs dialogs;
    FluidSynthPort port;
    MidiDrum midi(state, dialogs, port);
    ASSERT_EQ(midi.openMidiPort(), 0u) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    state.powerOn = true;
    DrumPadTable drumPads{};
    buildDrumPads(drumPads);
    const DrumSoundNames names = buildDrumSoundNames();
    QWidget mainWindow;
    mainWindow.show();
    QPointer<frmkey> window = new frmkey(&mainWindow, state, midi, drumPads, names, [] {});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));

    MonitorCapture silence;
    ASSERT_TRUE(silence.start());
    QTest::qWait(300);
    EXPECT_LT(rms(tail(silence.stop(), 0.1)), kSilentRms);

    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    QTest::mouseClick(window->cmdSndTest[1], Qt::LeftButton);  // "Crash Cymbal 1"
    QTest::qWait(700);
    EXPECT_GT(rms(capture.stop()), kAudibleRms);
    EXPECT_TRUE(dialogs.shown.empty());
    delete window.data();
    midi.closeMidiPort();
}

}  // namespace
