// SPDX-License-Identifier: GPL-3.0-or-later
// The joystick on the real main window: SDL's virtual joystick read on the
// joystick's thread, its strikes sent and shown by the window.
#include <QTest>
#include <algorithm>

#include "app/toolkit/toolkit.h"
#include "drums/joystick.h"
#include "support/mainwindowfixture.h"

namespace {

using toolkit::backColor;

constexpr uint32_t kIdle = 0xC0FFFF;
constexpr uint32_t kStruck = 0xFF0000;

class JoystickWindow : public MainWindowFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(stick.attach());
        start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->joystick().isReady(); }, 5000));
        ASSERT_TRUE(window->joystick().isOpen());
    }
    // Waits until the window shows pad `pad` in `colour`.
    bool padShows(int pad, uint32_t colour, int ms = 2000) {
        return QTest::qWaitFor([&] { return backColor(window->cmdDrum[pad]) == colour; }, ms);
    }
    VirtualJoystick stick;
};

TEST_F(JoystickWindow, ButtonsAndDirectionsStrikeTheirPadsOnceAndReleaseGivesTheIdleColour) {
    powerOn();
    takeSent();
    struct Case {
        int button;  // 0: the stick instead
        int axis;
        int16_t value;
        int pad;
        int note;
    };
    const Case cases[] = {{1, 0, 0, 4, 55}, {12, 0, 0, 15, 77}, {0, 1, -20000, 0, 48},
                          {0, 1, 20000, 1, 49}, {0, 0, -1, 2, 50}, {0, 0, 1, 3, 43}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pad);
        if (c.button) {
            ASSERT_TRUE(stick.setButton(c.button, true));
        } else {
            ASSERT_TRUE(stick.setAxis(c.axis, c.value));
        }
        ASSERT_TRUE(padShows(c.pad, kStruck));
        QTest::qWait(30);
        EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(9, c.note, 64)}) << "held: struck once";
        if (c.button) {
            ASSERT_TRUE(stick.setButton(c.button, false));
        } else {
            ASSERT_TRUE(stick.setAxis(c.axis, 0));
        }
        EXPECT_TRUE(padShows(c.pad, kIdle));
        QTest::qWait(30);
        EXPECT_TRUE(takeSent().empty()) << "a release sends nothing";
    }
}

TEST_F(JoystickWindow, PowerOffPlaysNothingAndAButtonHeldWhenItComesOnStrikesOnce) {
    ASSERT_TRUE(stick.setButton(2, true));
    QTest::qWait(100);
    EXPECT_EQ(backColor(window->cmdDrum[5]), kIdle);
    EXPECT_FALSE(window->drumPads()[5].joyPressed);

    powerOn();
    ASSERT_TRUE(padShows(5, kStruck)) << "held while the power came ON";
    QTest::qWait(50);
    const auto sent = takeSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(std::count(sent.begin(), sent.end(), noteOn(9, 57, 64)), 1) << "Crash Cymbal 2, once";
}

// Button 5 let go while the key of another pad is down: pad 8 keeps the struck
// colour and gets the idle one once the key comes up, without a new reading.
TEST_F(JoystickWindow, AReleaseHeldBackByAPadKeyHappensWhenTheKeyComesUp) {
    powerOn();
    ASSERT_TRUE(stick.setButton(5, true));
    ASSERT_TRUE(padShows(8, kStruck));
    QTest::keyPress(window.get(), Qt::Key_Insert);  // pad 0's key
    ASSERT_TRUE(stick.setButton(5, false));
    QTest::qWait(100);
    EXPECT_EQ(backColor(window->cmdDrum[8]), kStruck);
    QTest::keyRelease(window.get(), Qt::Key_Insert);
    EXPECT_TRUE(padShows(8, kIdle, 500));
    EXPECT_EQ(backColor(window->cmdDrum[0]), kIdle);
}

}  // namespace
