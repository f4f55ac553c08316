// SPDX-License-Identifier: GPL-3.0-or-later
// Picking an instrument in the chooser changes what the real synthesizer plays.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/toolkit/toolkit.h"
#include "instruments/frmtone.h"
#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "support/audiocheck.h"
#include "support/scripteddialogs.h"

namespace {

TEST(ChooserSound, PickedInstrumentPlaysMiddleC) {
    AppState state;
    ScriptedDialogs dialogs;
    FluidSynthPort port;
    MidiDrum midi(state, dialogs, port);
    const InstrumentCatalogue catalogue = buildInstrumentCatalogue();
    QWidget mainWindow;
    auto* command2 = new QPushButton(QStringLiteral("Acoustic Grand Piano"), &mainWindow);
    auto* chkReverb = toolkit::makeGraphicalButton(&mainWindow, QStringLiteral("Reverb"), 0x00FFFF);
    ASSERT_EQ(midi.openMidiPort(), 0u) << dialogs.texts().join(QStringLiteral("; ")).toStdString();

    QPointer<frmTone> tone = new frmTone(&mainWindow, state, midi, catalogue, command2, chkReverb);
    tone->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tone));
    QTest::mouseClick(tone->label(73), Qt::LeftButton);  // "Flute "
    ASSERT_EQ(command2->text(), QStringLiteral("Flute "));

    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    midi.sendChannelMessage(144, 0, 60, 110);
    QTest::qWait(900);
    const auto heard = capture.stop();
    midi.closeMidiPort();
    ASSERT_GT(heard.size(), 30000u);
    EXPECT_GT(rms(heard), 0.01);
    EXPECT_NEAR(dominantFrequency(tail(heard, 0.2)), 261.6, 261.6 * 0.03);
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
