// SPDX-License-Identifier: GPL-3.0-or-later
// The drum pads on the real main window, with a port double that records messages.
#include <QApplication>
#include <QKeyEvent>

#include "app/toolkit/toolkit.h"
#include "support/mainwindowfixture.h"

namespace {

using toolkit::backColor;

// The background colours of a pad at rest and while struck, as read by toolkit::backColor.
constexpr uint32_t kIdle = 0xC0FFFF;
constexpr uint32_t kStruck = 0xFF0000;

class DrumPads : public MainWindowFixture {
protected:
    // Setup powers the window on and empties the record of sent messages, so each test checks only
    // its own messages.
    void SetUp() override {
        start();
        powerOn();
        takeSent();
    }
    // Sends the key event straight to the window with no regard to focus; autoRepeat marks a press
    // or release as a keyboard repeat.
    void sendKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods, bool autoRepeat = false) {
        QKeyEvent ev(type, key, mods, QString(), autoRepeat);
        QApplication::sendEvent(window.get(), &ev);
    }
};

TEST_F(DrumPads, EveryPadKeyStrikesItsPadOnceWhileHeld) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int pad;
        int note;  // the default sound
    };
    // Each case gives the key and its modifiers, the pad index it strikes, and the expected note;
    // the digit keys carry KeypadModifier.
    const Case cases[] = {
        {Qt::Key_Insert, Qt::NoModifier, 0, 48},     {Qt::Key_Delete, Qt::NoModifier, 1, 49},
        {Qt::Key_Home, Qt::NoModifier, 2, 50},       {Qt::Key_End, Qt::NoModifier, 3, 43},
        {Qt::Key_PageUp, Qt::NoModifier, 4, 55},     {Qt::Key_PageDown, Qt::NoModifier, 5, 57},
        {Qt::Key_0, Qt::KeypadModifier, 6, 42},      {Qt::Key_1, Qt::KeypadModifier, 7, 36},
        {Qt::Key_5, Qt::KeypadModifier, 11, 46},     {Qt::Key_9, Qt::KeypadModifier, 15, 77},
    };
    for (const auto& c : cases) {
        sendKey(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(backColor(window->cmdDrum[c.pad]), kStruck) << c.pad;
        // Three repeated presses and one repeated release must neither strike again nor free the
        // pad; only the final release that is not a repeat returns the pad to idle.
        for (int i = 0; i < 3; ++i) sendKey(QEvent::KeyPress, c.key, c.mods, true);
        sendKey(QEvent::KeyRelease, c.key, c.mods, true);
        EXPECT_EQ(backColor(window->cmdDrum[c.pad]), kStruck) << "a repeat's release keeps it struck";
        sendKey(QEvent::KeyRelease, c.key, c.mods);
        EXPECT_EQ(backColor(window->cmdDrum[c.pad]), kIdle) << c.pad;
        // Example: Insert sends exactly one note-on, channel 9, note 48, velocity 64, so releasing
        // a pad sends no note-off.
        EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(9, c.note, 64)}) << "pad " << c.pad;
    }
}

TEST_F(DrumPads, PadsWithJoystickCaptionsStillSoundFromTheirKeys) {
    // With every pad's inputKind set to true, the refilled captions name joystick axes, yet Insert
    // still plays pad 0's note.
    for (auto& pad : window->drumPads()) pad.inputKind = true;
    window->FillDrumCaption();
    EXPECT_EQ(window->cmdDrum[0]->text(), QStringLiteral("High-Mid Tom\n\r(AXES -Y)"));
    QTest::keyClick(window.get(), Qt::Key_Insert);
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(9, 48, 64)});
}

TEST_F(DrumPads, CaptionsNameTheSoundAndTheKey) {
    // A caption has the sound name, then "\n\r", then the key in brackets.
    EXPECT_EQ(window->cmdDrum[0]->text(), QStringLiteral("High-Mid Tom\n\r(INSERT)"));
    EXPECT_EQ(window->cmdDrum[7]->text(), QStringLiteral("Bass Drum 1\n\r(NUM 1)"));
    EXPECT_EQ(window->cmdDrum[0]->toolTip(), QStringLiteral("Right Click For PopUp Menu"));
}

TEST_F(DrumPads, MousePressGlidesAcrossPadsAndKeys) {
    // The press on pad 0 sets drumMouseHeld, and moving onto pad 1 moves both the strike and the
    // focus there.
    QTest::mousePress(window->cmdDrum[0], Qt::LeftButton);
    EXPECT_TRUE(window->state().drumMouseHeld);
    QTest::mouseMove(window->cmdDrum[1]);
    EXPECT_EQ(backColor(window->cmdDrum[0]), kIdle);
    EXPECT_EQ(backColor(window->cmdDrum[1]), kStruck);
    EXPECT_TRUE(window->cmdDrum[1]->hasFocus());
    QTest::mouseMove(window->cmdDrum[0]);
    QTest::mouseRelease(window->cmdDrum[0], Qt::LeftButton);
    EXPECT_EQ(backColor(window->cmdDrum[0]), kIdle);
    EXPECT_FALSE(window->state().glideActive);
    EXPECT_FALSE(window->state().drumMouseHeld);
    // Three strikes in order: pad 0, pad 1, then pad 0 again when the mouse comes back.
    EXPECT_EQ(takeSent(), (std::vector<MidiShortMessage>{noteOn(9, 48, 64), noteOn(9, 49, 64), noteOn(9, 48, 64)}))
        << "releasing sends nothing";
}

TEST_F(DrumPads, AGlideEndingOnAPianoKeyLeavesTheDrumMouseHeld) {
    window->chkReverb->setChecked(false);
    // A glide from pad 12 onto piano key 10 strikes the pad, then plays and releases note 60 on
    // channel 0; the glide ends, but drumMouseHeld stays set.
    QTest::mousePress(window->cmdDrum[12], Qt::LeftButton);
    QTest::mouseMove(window->Command1[10]);
    QTest::mouseRelease(window->Command1[10], Qt::LeftButton);
    EXPECT_FALSE(window->state().glideActive);
    EXPECT_TRUE(window->state().drumMouseHeld);
    EXPECT_EQ(takeSent(), (std::vector<MidiShortMessage>{noteOn(9, 54, 64), noteOn(0, 60, 64), noteOff(0, 60, 64)}));
}

TEST_F(DrumPads, DrumVolumeZeroStillStrikes) {
    // The bar's minimum gives a drum velocity of 0, and a click still sends a note-on with
    // velocity 0.
    window->scrVolDrum->setValue(window->scrVolDrum->minimum());
    EXPECT_EQ(window->state().drumVelocity, 0);
    QTest::mouseClick(window->cmdDrum[7], Qt::LeftButton);
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(9, 36, 0)});
}

TEST_F(DrumPads, RightPressAndPowerOffSendNothing) {
    // The right button neither sends a message nor lights the pad.
    QTest::mousePress(window->cmdDrum[3], Qt::RightButton);
    QTest::mouseRelease(window->cmdDrum[3], Qt::RightButton);
    EXPECT_TRUE(port->sent.empty());
    EXPECT_EQ(backColor(window->cmdDrum[3]), kIdle);

    // Clicking chkStatus turns the power off; after that neither a click nor a pad key strikes,
    // and the port records nothing sent and nothing refused.
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    ASSERT_FALSE(window->state().powerOn);
    QTest::mouseClick(window->cmdDrum[3], Qt::LeftButton);
    QTest::keyClick(window.get(), Qt::Key_Home);
    EXPECT_EQ(backColor(window->cmdDrum[3]), kIdle);
    EXPECT_EQ(backColor(window->cmdDrum[2]), kIdle);
    EXPECT_TRUE(port->sent.empty());
    EXPECT_TRUE(port->refused.empty());
}

}  // namespace
