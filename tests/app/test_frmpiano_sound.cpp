// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with the real synthesizer, heard through the test's sound server.
#include <QFile>
#include <iostream>

#include "support/audiocheck.h"
#include "support/mainwindowfixture.h"

namespace {

class MainWindowSound : public MainWindowFixture {};

TEST_F(MainWindowSound, PowerOnPlaysThroughTheSynthesizerAndExitSilencesIt) {
    // The true argument selects how the fixture starts the window; every test in this file that
    // runs start(true) goes through the synthesizer and the sound server.
    start(true);
    // Power ON is timed and printed only, not asserted, so a slow SoundFont load shows in the log
    // without failing the test.
    const auto t0 = std::chrono::steady_clock::now();
    powerOn();
    std::cout << "power ON took " << std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count()
              << " ms\n";
    // The capture starts after power ON, so it records only the note and not any sound made while
    // the synthesizer loads.
    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    // Status 144 is the MIDI note-on byte, and note 69 is A4, which sounds at 440 Hz in standard
    // tuning.
    window->midi().sendChannelMessage(144, 0, 69, 100);
    QTest::qWait(800);
    const auto note = capture.stop();
    EXPECT_GT(rms(note), kAudibleRms);
    // The pitch is measured on a tail of the capture, after the attack, and it may drift by up to
    // 13 Hz from 440.
    EXPECT_NEAR(dominantFrequency(tail(note, 0.3)), 440.0, 13.0);

    // Command3 ends the window, as the exit test further down shows; the sound must then stop even
    // though no note-off was sent for note 69.
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    // A second capture is started after the click, so it holds only what plays once the window has
    // ended.
    MonitorCapture after;
    ASSERT_TRUE(after.start());
    QTest::qWait(300);
    // Only the last part of the 300 ms capture is checked, which leaves time for the sound that
    // was already playing to stop.
    EXPECT_LT(rms(tail(after.stop(), 0.1)), kSilentRms);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindowSound, WithoutASoundServerThePowerStaysOff) {
    // This is set before start(true), so the sound server socket the window connects to does not
    // exist and opening the output fails.
    qputenv("PULSE_SERVER", "unix:/nonexistent/vemo-no-server");
    start(true);
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    waitWhilePowerPending();
    EXPECT_FALSE(window->state().powerOn);
    EXPECT_EQ(window->chkStatus->text(), QStringLiteral("OFF"));
    // The failure must show exactly one box with this text, and the switch must not stay ON.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("There's No Midi Port / Souncard")});
}

}  // namespace

namespace {

TEST_F(MainWindowSound, KeypadOneStrikesTheBassDrum) {
    start(true);
    powerOn();
    // The drum volume is raised so that the single strike stands out clearly above the audible
    // threshold.
    window->scrVolDrum->setValue(120);
    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    // The KeypadModifier sends the keypad 1, which is a separate key from the 1 on the top row.
    QTest::keyClick(window.get(), Qt::Key_1, Qt::KeypadModifier);
    QTest::qWait(500);
    EXPECT_GT(rms(capture.stop()), kAudibleRms);
}

}  // namespace

namespace {

// The user clicks the switch the moment the window shows, while the
// synthesizer still loads its SoundFont: the window goes on taking events, the
// power comes ON when the load ends, and a key plays.
TEST_F(MainWindowSound, PowerClickedAsTheWindowShowsComesOnAndPlays) {
    start(true);
    // The timer counts its 5 ms ticks only while power is pending, which shows whether the event
    // loop kept running during the SoundFont load.
    int ticks = 0;
    bool pendingSeen = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (window->powerPending()) {
            pendingSeen = true;
            ++ticks;
        }
    });
    ticker.start(5);
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    waitWhilePowerPending();
    ticker.stop();
    std::cout << (pendingSeen ? "the click came during the load; the event loop ran " : "the load had ended before the click ")
              << ticks << " times meanwhile\n";
    // If the load ended before the click, no tick saw the pending state, so there is nothing to
    // check about the event loop.
    if (pendingSeen) {
        EXPECT_GT(ticks, 0);
    }
    // If the power did not come on, any box texts are joined into the failure message so the cause
    // can be seen.
    ASSERT_TRUE(window->state().powerOn) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(window->chkStatus->text(), QStringLiteral("ON"));

    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    window->chkReverb->setChecked(false);
    QTest::keyPress(window.get(), Qt::Key_Q);
    QTest::qWait(700);
    const auto note = capture.stop();
    QTest::keyRelease(window.get(), Qt::Key_Q);
    EXPECT_GT(rms(note), kAudibleRms) << "the key played nothing";
    EXPECT_TRUE(dialogs.shown.empty());
}

// Exit before the SoundFont has loaded ends the program cleanly.
TEST_F(MainWindowSound, ExitWhileTheSoundFontLoads) {
    start(true);
    bool ended = false;
    // The flag is set from the ended signal, so the test can check that exit went all the way
    // through.
    QObject::connect(window.get(), &frmpiano::ended, [&ended] { ended = true; });
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    // The exit click comes right after the power click, with no wait, so it lands while the
    // SoundFont is still loading.
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    // ended is checked with no wait, so the exit click must emit the signal before it returns.
    EXPECT_TRUE(ended);
    // Destroying the window while the load may still be running must not crash the test or show a
    // box.
    window.reset();
    EXPECT_TRUE(dialogs.shown.empty());
}

// A SoundFont that is not one: power ON shows the same box as before.
TEST_F(MainWindowSound, ABrokenSoundFontShowsTheBoxAtPowerOn) {
    const QString junk = folders.file(QStringLiteral("broken.sf2"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file starts with the RIFF tag and the rest is filler bytes, so it is named like a
        // SoundFont but cannot load as one.
        f.write("RIFF" + QByteArray(5000, '\x11'));
        QFile cfg(folders.paths().settingsFile());
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        // The settings point the MIDI OUT SoundFont at the junk file, so power ON has to load it.
        cfg.write("[MIDI OUT]\nSoundFont=" + junk.toUtf8() + "\n");
    }
    start(true);
    // Each of the two tries must fail in the same way: the switch goes back to OFF and exactly one
    // more box is shown each time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QTest::mouseClick(window->chkStatus, Qt::LeftButton);
        waitWhilePowerPending();
        EXPECT_FALSE(window->state().powerOn);
        EXPECT_FALSE(window->chkStatus->isChecked());
        EXPECT_EQ(window->chkStatus->text(), QStringLiteral("OFF"));
        EXPECT_EQ(dialogs.texts().size(), attempt + 1);
        EXPECT_EQ(dialogs.texts().value(attempt), QStringLiteral("There's No Midi Port / Souncard"));
    }
}

}  // namespace
