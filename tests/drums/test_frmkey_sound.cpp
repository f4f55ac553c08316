// SPDX-License-Identifier: GPL-3.0-or-later
// "Sound Test" heard through the real synthesizer and the test's sound server.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "drums/drumpads.h"
#include "app/windows/frmkey.h"
#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "support/audiocheck.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"
#include "core/session.h"

namespace {

TEST(DrumKeyWindowSound, SoundTestIsHeard) {
    TestFolders folders;
    ScriptedDialogs dialogs;
    // The sound goes through a real synthesizer port instead of a recording one, so the check is
    // made on audio captured from the sound server.
    Session session(folders.paths(), dialogs, [](const MidiOutChoice&) { return std::make_unique<FluidSynthPort>(); });
    session.load();
    session.setDrumVelocity(127);
    session.powerClicked();
    // Power-on completes asynchronously here. Polling every 10 ms for up to 1000 rounds allows
    // about ten seconds, and any dialog texts explain a failure.
    for (int i = 0; i < 1000 && session.powerPending(); ++i) QTest::qWait(10);
    ASSERT_TRUE(session.powerOn()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    QWidget mainWindow;
    mainWindow.show();
    QPointer<frmkey> window = new frmkey(&mainWindow, session);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));

    // A quiet baseline before the click shows that the loudness measured afterwards comes from the
    // Sound Test.
    MonitorCapture silence;
    ASSERT_TRUE(silence.start());
    QTest::qWait(300);
    EXPECT_LT(rms(tail(silence.stop(), 0.1)), kSilentRms);

    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    QTest::mouseClick(window->cmdSndTest[1], Qt::LeftButton);  // "Crash Cymbal 1"
    // The 700 ms wait gives the cymbal time to sound while the capture runs.
    QTest::qWait(700);
    EXPECT_GT(rms(capture.stop()), kAudibleRms);
    EXPECT_TRUE(dialogs.shown.empty());
    delete window.data();
    session.powerClicked();
}

}  // namespace
