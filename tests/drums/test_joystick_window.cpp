// SPDX-License-Identifier: GPL-3.0-or-later
// The joystick on the real main window: SDL's virtual joystick read on the
// joystick's thread, its strikes sent and shown by the window.
#include <QTest>
#include <algorithm>
#include <atomic>
#include <thread>

#include "app/toolkit/toolkit.h"
#include "drums/joystick.h"
#include "app/windows/autoplayer.h"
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
    {
        // Nothing reached the closed port, not even refused by it.
        const auto lock = window->midi().lockPort();
        EXPECT_TRUE(port->sent.empty());
        EXPECT_TRUE(port->refused.empty());
    }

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

// The joystick's thread strikes with the pad's sound and the drum volume of
// the moment, as a key or the mouse would.
TEST_F(JoystickWindow, AStrikePlaysThePadsSoundAtTheDrumVolumeSetLast) {
    powerOn();
    window->scrVolDrum->setValue(101);
    window->drumPads()[4].soundIndex = 3;  // note 38
    window->FillDrumCaption();
    takeSent();
    ASSERT_TRUE(stick.setButton(1, true));
    ASSERT_TRUE(padShows(4, kStruck));
    QTest::qWait(30);
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(9, 38, 101)});

    // The drum key window's Default gives the pads their first sounds at
    // once: the stick plays them as the keys do.
    ASSERT_TRUE(stick.setButton(1, false));
    ASSERT_TRUE(padShows(4, kIdle));
    window->session().restoreDefaultDrumPads();
    DrumPadTable defaults;
    buildDrumPads(defaults);
    ASSERT_NE(defaults[4].soundIndex, 3);
    takeSent();
    ASSERT_TRUE(stick.setButton(1, true));
    ASSERT_TRUE(padShows(4, kStruck));
    QTest::qWait(30);
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(9, kFirstDrumNote + defaults[4].soundIndex, 101)});
}

// A recording made with joystick strikes holds each strike once, in the order
// struck, although the joystick's thread sent them.
TEST_F(JoystickWindow, ARecordingHoldsEachStrikeOnceInOrder) {
    powerOn();
    QPushButton* record = window->autoPlayer->chkAuto[1];  // record track 1
    record->click();
    ASSERT_TRUE(record->isChecked());
    takeSent();
    const int buttons[] = {3, 1, 12, 1, 2};
    std::vector<int> notes;
    for (int b : buttons) {
        const int pad = b + 3;
        notes.push_back(kFirstDrumNote + window->drumPads()[pad].soundIndex);
        ASSERT_TRUE(stick.setButton(b, true));
        ASSERT_TRUE(padShows(pad, kStruck));
        ASSERT_TRUE(stick.setButton(b, false));
        ASSERT_TRUE(padShows(pad, kIdle));
    }
    record->click();
    ASSERT_FALSE(record->isChecked());

    std::vector<int> recorded;
    for (uint32_t e : window->session().tracks().engine().trackMelodies(1)[0].events) {
        if ((e & 0xF0) == 0x90) recorded.push_back(static_cast<int>((e >> 8) & 0xFF));
    }
    EXPECT_EQ(recorded, notes);
    std::vector<int> heard;
    for (MidiShortMessage m : takeSent()) {
        if ((m & 0xFF) == 0x99) heard.push_back(static_cast<int>((m >> 8) & 0xFF));
    }
    EXPECT_EQ(heard, notes) << "each strike sounded once";
}

// The power switched OFF and ON again and again while another hand works the
// stick: a strike reaches the port only while it is open, and the window
// stays whole. After it, a press still strikes once.
TEST_F(JoystickWindow, StrikesWhileThePowerGoesOffAndOnNeverReachAClosedPort) {
    powerOn();
    std::atomic<bool> done{false};
    std::thread hand([&] {
        bool down = false;
        while (!done.load()) {
            down = !down;
            stick.setButton(1, down);
            stick.setAxis(0, down ? 20000 : 0);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        stick.setButton(1, false);
        stick.setAxis(0, 0);
    });
    for (int i = 0; i < 200; ++i) {
        window->chkStatus->click();
        QTest::qWait(1);
    }
    done = true;
    hand.join();
    if (!window->chkStatus->isChecked()) window->chkStatus->click();
    ASSERT_TRUE(window->chkStatus->isChecked());
    QTest::qWait(100);
    int drumNotes = 0;
    {
        const auto lock = window->midi().lockPort();
        for (MidiShortMessage m : port->refused) EXPECT_NE(m & 0xFF, 0x99u) << "a strike reached the closed port";
        for (MidiShortMessage m : port->sent) drumNotes += (m & 0xFF) == 0x99;
    }
    EXPECT_GT(drumNotes, 0) << "the strikes while ON sounded";
    takeSent();
    ASSERT_TRUE(padShows(4, kIdle));
    ASSERT_TRUE(stick.setButton(1, true));
    ASSERT_TRUE(padShows(4, kStruck));
    QTest::qWait(30);
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(9, 55, 64)});
}

}  // namespace
