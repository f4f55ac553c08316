// SPDX-License-Identifier: GPL-3.0-or-later
// Picking an instrument in the chooser changes what the real synthesizer plays.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/toolkit/toolkit.h"
#include "app/windows/frmtone.h"
#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "support/audiocheck.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"
#include "core/session.h"

namespace {

// Picks program 73 in the chooser with a real FluidSynthPort, records the sound output while
// middle C plays, and checks that sound comes out at the right pitch.
TEST(ChooserSound, PickedInstrumentPlaysMiddleC) {
    TestFolders folders;
    ScriptedDialogs dialogs;
    Session session(folders.paths(), dialogs, [](const MidiOutChoice&) { return std::make_unique<FluidSynthPort>(); });
    session.load();
    session.powerClicked();
    // Waits up to 1000 × 10 ms for power to come on; a failure prints the texts of any dialogs
    // shown.
    for (int i = 0; i < 1000 && session.powerPending(); ++i) QTest::qWait(10);
    ASSERT_TRUE(session.powerOn()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    MidiDrum& midi = session.midi();
    QWidget mainWindow;

    QPointer<frmTone> tone = new frmTone(&mainWindow, session);
    tone->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tone));
    QTest::mouseClick(tone->label(73), Qt::LeftButton);  // "Flute "
    ASSERT_EQ(session.instrumentName(), QStringLiteral("Flute "));

    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    // 144 is a note-on on channel 0, here note 60 (middle C) at velocity 110.
    midi.sendChannelMessage(144, 0, 60, 110);
    QTest::qWait(900);
    const auto heard = capture.stop();
    midi.closeMidiPort();
    ASSERT_GT(heard.size(), 30000u);
    EXPECT_GT(rms(heard), 0.01);
    // Only the end of the capture, as tail(heard, 0.2) cuts it, is analysed. Its strongest
    // frequency must lie within 3% of middle C's 261.6 Hz.
    EXPECT_NEAR(dominantFrequency(tail(heard, 0.2)), 261.6, 261.6 * 0.03);
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
