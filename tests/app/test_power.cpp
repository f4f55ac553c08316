// SPDX-License-Identifier: GPL-3.0-or-later
// The power switch while the synthesizer still loads its SoundFont. The port
// here finishes its load when the test says so, from a thread of its own as
// the real one does: the real load is too quick to be caught at every step.
#include <QApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QToolTip>
#include <functional>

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

// Played with the power OFF, a piano key or a pad (by its key or the mouse)
// sounds nothing: the switch blinks twice and its tooltip says what to do.
// Other keys, and anything played once the power is ON, leave it alone.
class PowerOffHint : public MainWindowFixture {
protected:
    void SetUp() override { start(); }
    // The switch's colours from now until it has shown red for half a second.
    std::vector<uint32_t> switchColours() {
        std::vector<uint32_t> seen{toolkit::backColor(window->chkStatus)};
        QElapsedTimer sinceChange;
        sinceChange.start();
        while (sinceChange.elapsed() < 500) {
            QTest::qWait(5);
            const uint32_t now = toolkit::backColor(window->chkStatus);
            if (now != seen.back()) {
                seen.push_back(now);
                sinceChange.restart();
            }
        }
        return seen;
    }
    static constexpr uint32_t kRed = 0x0000FF, kYellow = 0x00FFFF, kGreen = 0x00FF00;
};

TEST_F(PowerOffHint, APianoKeyOrAPadPlayedWithThePowerOffMakesTheSwitchBlinkTwiceAndSaySo) {
    struct Case {
        const char* what;
        std::function<void(frmpiano&)> play;
        bool hint;
    };
    const Case cases[] = {
        {"the key Q", [](frmpiano& w) { QTest::keyClick(&w, Qt::Key_Q); }, true},
        {"the pad key Insert", [](frmpiano& w) { QTest::keyClick(&w, Qt::Key_Insert); }, true},
        {"a click on a piano key", [](frmpiano& w) { QTest::mouseClick(w.Command1[12], Qt::LeftButton); }, true},
        {"a click on a pad", [](frmpiano& w) { QTest::mouseClick(w.cmdDrum[3], Qt::LeftButton); }, true},
        {"Escape, which plays nothing", [](frmpiano& w) { QTest::keyClick(&w, Qt::Key_Escape); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        c.play(*window);
        const std::vector<uint32_t> colours = switchColours();
        if (c.hint) {
            EXPECT_EQ(colours, (std::vector<uint32_t>{kYellow, kRed, kYellow, kRed}));
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), QStringLiteral("Switch the power ON to play"));
        } else {
            EXPECT_EQ(colours, std::vector<uint32_t>{kRed});
            EXPECT_FALSE(QToolTip::isVisible());
        }
        EXPECT_FALSE(window->state().powerOn);
        EXPECT_EQ(port->sent, std::vector<MidiShortMessage>{}) << "nothing sounds";
        EXPECT_TRUE(dialogs.shown.empty());
    }

    // ON, the same key plays and the switch stays green, with no tooltip of its own.
    powerOn();
    QToolTip::hideText();
    QTest::keyClick(window.get(), Qt::Key_Q);
    EXPECT_EQ(switchColours(), std::vector<uint32_t>{kGreen});
    EXPECT_TRUE(window->chkStatus->toolTip().isEmpty());
    EXPECT_FALSE(QToolTip::isVisible());
}

// "Power On At Start=1" in the main section starts the program with the
// power ON, as a click on the switch would; the line stays in the file.
TEST_F(MainWindowFixture, PowerOnAtStartSwitchesThePowerOnOnceTheWindowRuns) {
    const QString cfg = folders.paths().settingsFile();
    const QByteArray written = "[SETINGAN UTAMA]\r\nPower On At Start=1\r\n";
    {
        QFile f(cfg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(written);
    }
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->state().powerOn; }, 5000));
    EXPECT_EQ(window->chkStatus->text(), QStringLiteral("ON"));
    EXPECT_TRUE(window->chkStatus->isChecked());
    EXPECT_EQ(port->sent, std::vector<MidiShortMessage>{0x000000C0u}) << "the program change of power ON";
    window->close();
    QFile f(cfg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Power On At Start=1")) << "kept as the user wrote it";
}

}  // namespace
