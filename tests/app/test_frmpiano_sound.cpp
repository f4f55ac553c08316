// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with the real synthesizer, heard through the test's sound server.
#include "support/audiocheck.h"
#include "support/mainwindowfixture.h"

namespace {

class MainWindowSound : public MainWindowFixture {};

TEST_F(MainWindowSound, PowerOnPlaysThroughTheSynthesizerAndExitSilencesIt) {
    start(true);
    const auto t0 = std::chrono::steady_clock::now();
    powerOn();
    std::cout << "power ON took " << std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count()
              << " ms\n";
    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    window->midi().sendChannelMessage(144, 0, 69, 100);
    QTest::qWait(800);
    const auto note = capture.stop();
    EXPECT_GT(rms(note), kAudibleRms);
    EXPECT_NEAR(dominantFrequency(tail(note, 0.3)), 440.0, 13.0);

    QTest::mouseClick(window->Command3, Qt::LeftButton);
    MonitorCapture after;
    ASSERT_TRUE(after.start());
    QTest::qWait(300);
    EXPECT_LT(rms(tail(after.stop(), 0.1)), kSilentRms);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindowSound, WithoutASoundServerThePowerStaysOff) {
    qputenv("PULSE_SERVER", "unix:/nonexistent/vemo-no-server");
    start(true);
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    EXPECT_FALSE(window->state().powerOn);
    EXPECT_EQ(window->chkStatus->text(), QStringLiteral("OFF"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("There's No Midi Port / Souncard")});
}

}  // namespace

namespace {

TEST_F(MainWindowSound, KeypadOneStrikesTheBassDrum) {
    start(true);
    powerOn();
    window->scrVolDrum->setValue(120);
    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    QTest::keyClick(window.get(), Qt::Key_1, Qt::KeypadModifier);
    QTest::qWait(500);
    EXPECT_GT(rms(capture.stop()), kAudibleRms);
}

}  // namespace
