// SPDX-License-Identifier: GPL-3.0-or-later
// A joystick button heard through the real synthesizer and the test's sound server.
#include <QTest>

#include "drums/joystick.h"
#include "support/audiocheck.h"
#include "support/mainwindowfixture.h"

namespace {

class JoystickSound : public MainWindowFixture {};

TEST_F(JoystickSound, AButtonIsHeardOnlyWithThePowerOn) {
    VirtualJoystick stick;
    ASSERT_TRUE(stick.attach());
    start(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->joystick().isOpen(); }, 5000));
    // At 127, the loudest drum volume, a strike heard while the power is OFF would show most
    // clearly.
    window->scrVolDrum->setValue(127);

    MonitorCapture off;
    ASSERT_TRUE(off.start());
    ASSERT_TRUE(stick.setButton(2, true));  // pad 5, "Crash Cymbal 2"
    QTest::qWait(500);
    EXPECT_LT(rms(tail(off.stop(), 0.1)), kSilentRms) << "power OFF: nothing heard";
    // Released before the power comes ON, because a button still held then strikes once and would
    // sound before the second capture starts.
    ASSERT_TRUE(stick.setButton(2, false));

    powerOn();
    QTest::qWait(300);
    MonitorCapture on;
    ASSERT_TRUE(on.start());
    ASSERT_TRUE(stick.setButton(2, true));
    QTest::qWait(700);
    EXPECT_GT(rms(on.stop()), kAudibleRms);
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
