// SPDX-License-Identifier: GPL-3.0-or-later
// The power switch while the synthesizer still loads its SoundFont. The port
// here finishes its load when the test says so, from a thread of its own as
// the real one does: the real load is too quick to be caught at every step.
#include <QApplication>

#include "app/toolkit/toolkit.h"
#include "app/windows/waverecorder.h"
#include "support/loadingport.h"
#include "support/mainwindowfixture.h"

namespace {

class PowerWhileLoading : public MainWindowFixture {
protected:
    void startLoading() {
        window = std::make_unique<frmpiano>(folders.paths(), dialogs, [this](const MidiOutChoice&) {
            auto p = std::make_unique<LoadingPort>();
            loading = p.get();
            return p;
        });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_GE(loading->prepares, 1) << "start-up did not start the load";
    }
    void expectOff() {
        EXPECT_FALSE(window->state().powerOn);
        EXPECT_EQ(window->chkStatus->text(), QStringLiteral("OFF"));
        EXPECT_EQ(toolkit::backColor(window->chkStatus), 0x0000FFu);
    }
    LoadingPort* loading = nullptr;
};

TEST_F(PowerWhileLoading, TheWindowWorksOnAndThePowerComesOnWhenTheLoadEnds) {
    startLoading();
    window->chkReverb->setChecked(false);  // so that a key's release sends its note-off
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    EXPECT_TRUE(window->powerPending());
    EXPECT_TRUE(window->chkStatus->isChecked()) << "the switch stays down";
    expectOff();
    EXPECT_EQ(loading->opens, 0);

    // Meanwhile the window takes events: the drum volume moves; keys sound
    // nothing yet and ask for nothing.
    QTest::qWait(50);
    window->scrVolDrum->setValue(90);
    EXPECT_EQ(window->state().drumVelocity, 90);
    QTest::keyClick(window.get(), Qt::Key_Shift);  // one octave up
    QTest::keyPress(window.get(), Qt::Key_Q);
    EXPECT_TRUE(loading->sent.empty());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(window->state().currentOctave, 0);

    loading->finishLoad();
    waitWhilePowerPending();
    EXPECT_TRUE(window->state().powerOn);
    EXPECT_EQ(window->chkStatus->text(), QStringLiteral("ON"));
    EXPECT_EQ(toolkit::backColor(window->chkStatus), 0x00FF00u);
    EXPECT_EQ(loading->opens, 1);
    // The keys played while the switch waited follow the program change of
    // power ON, in their order: the octave goes up, then Q sounds an octave up
    // and keeps sounding while it is held.
    EXPECT_EQ(window->state().currentOctave, 1);
    ASSERT_EQ(loading->sent.size(), 2u);
    EXPECT_EQ(loading->sent[0], 0x000000C0u) << "the program change of power ON";
    EXPECT_EQ(loading->sent[1] & 0xFFFFu, 0x4890u) << "Q's note-on, one octave up (note 72)";
    EXPECT_TRUE(window->waveRecorder->cmdWave[2]->isEnabled());
    QTest::keyRelease(window.get(), Qt::Key_Q);
    // A release is held back a moment in case it is half of an X11 repeat pair.
    for (int i = 0; i < 100 && loading->sent.size() < 3u; ++i) QTest::qWait(10);
    ASSERT_EQ(loading->sent.size(), 3u) << "the key comes up now";
    EXPECT_EQ(loading->sent[2], 0x4880u) << "its note-off";

    // Loaded: OFF and ON again open at once.
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    expectOff();
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    EXPECT_FALSE(window->powerPending());
    EXPECT_TRUE(window->state().powerOn);
    EXPECT_EQ(loading->opens, 2);
}

TEST_F(PowerWhileLoading, ASecondClickBeforeTheLoadEndsLeavesThePowerOff) {
    startLoading();
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    ASSERT_TRUE(window->powerPending());
    QTest::keyClick(window.get(), Qt::Key_Q);  // played while waiting, then the ON is cancelled
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    EXPECT_FALSE(window->powerPending());
    EXPECT_FALSE(window->chkStatus->isChecked());
    loading->finishLoad();
    QTest::qWait(50);
    expectOff();
    EXPECT_EQ(loading->opens, 0);
    EXPECT_FALSE(window->waveRecorder->cmdWave[2]->isEnabled());

    // The next ON plays nothing of what was typed before the cancel.
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    EXPECT_TRUE(window->state().powerOn);
    EXPECT_EQ(loading->sent, std::vector<MidiShortMessage>{0x000000C0u});
}

TEST_F(PowerWhileLoading, ALoadThatFailsShowsTheBoxAndTheSwitchComesUp) {
    startLoading();
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    ASSERT_TRUE(window->powerPending());
    loading->finishLoad(midiresult::kNoDevice);
    waitWhilePowerPending();
    expectOff();
    EXPECT_FALSE(window->chkStatus->isChecked());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("There's No Midi Port / Souncard")});
    EXPECT_FALSE(window->waveRecorder->cmdWave[2]->isEnabled());
}

TEST_F(PowerWhileLoading, ExitBeforeTheLoadEndsEndsTheProgram) {
    startLoading();
    bool ended = false;
    QObject::connect(window.get(), &frmpiano::ended, [&ended] { ended = true; });
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    ASSERT_TRUE(window->powerPending());
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    EXPECT_TRUE(ended);
    loading->finishLoad();
    QTest::qWait(50);
    EXPECT_EQ(loading->opens, 0) << "nothing opens after exit";
    EXPECT_TRUE(dialogs.shown.empty());
    window.reset();
}

}  // namespace
