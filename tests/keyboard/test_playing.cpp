// SPDX-License-Identifier: GPL-3.0-or-later
// Playing the piano on the real main window, with a port double that records messages.
#include <QApplication>
#include <QKeyEvent>

#include "app/toolkit/toolkit.h"
#include "support/mainwindowfixture.h"

namespace {

using toolkit::backColor;

// Plays the main window's piano through key events and mouse actions, comparing the colours of the
// Command1 key buttons with the messages the recording port received. SetUp starts the window,
// checks the first-start defaults, unchecks Reverb, powers on and drops the power-on messages.
// Every test therefore begins with note-offs enabled and an empty port, and a test that wants
// reverb checks it again. takeSent() returns what was sent since its last call and empties the
// record, so tests compare whole message sequences.
class Playing : public MainWindowFixture {
protected:
    void SetUp() override {
        start();
        // A first start: key letters shown and Reverb checked, which lets the piano ring on.
        EXPECT_TRUE(window->chkSKey->isChecked());
        EXPECT_EQ(window->state().reverbOn, 1);
        // With Reverb off, releases send note-offs, which most tests here expect.
        setReverb(false);
        powerOn();
        takeSent();
    }
    void sendKey(QEvent::Type type, Qt::Key key, bool autoRepeat = false) {
        // The event has empty text and the autoRepeat flag as given, and goes straight to the
        // window as repeated keys would.
        QKeyEvent ev(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(window.get(), &ev);
    }
    void setReverb(bool on) {
        window->chkReverb->setChecked(on);
        // ASSERT inside a void helper returns only from the helper.
        ASSERT_EQ(window->state().reverbOn, on ? 1 : 0);
    }
};

TEST_F(Playing, AHeldKeyPlaysOnceAndReleasesOnce) {
    for (bool reverb : {false, true}) {
        setReverb(reverb);
        sendKey(QEvent::KeyPress, Qt::Key_Q);
        // Q is piano key 10, note 60 at the neutral octave.
        EXPECT_EQ(backColor(window->Command1[10]), 0xFF0000u);
        // Auto-repeat as presses, and as release/press pairs the way X11 reports it.
        for (int i = 0; i < 5; ++i) sendKey(QEvent::KeyPress, Qt::Key_Q, true);
        for (int i = 0; i < 5; ++i) {
            sendKey(QEvent::KeyRelease, Qt::Key_Q, true);
            sendKey(QEvent::KeyPress, Qt::Key_Q, true);
        }
        EXPECT_EQ(backColor(window->Command1[10]), 0xFF0000u) << "still held";
        sendKey(QEvent::KeyRelease, Qt::Key_Q);
        EXPECT_EQ(backColor(window->Command1[10]), 0xFFFFFFu);
        std::vector<MidiShortMessage> expected{noteOn(0, 60, 64)};
        // With reverb on, the release sends no note-off.
        if (!reverb) expected.push_back(noteOff(0, 60, 0));
        EXPECT_EQ(takeSent(), expected) << "reverb " << reverb;
    }
}

TEST_F(Playing, NotesFollowOctaveToneAndVolume) {
    // Option 3 is an octave offset of +1 and tone 2 adds two semitones, so Z, key 0, gives 43 + 12
    // + 2 = 57.
    window->optOktave[3]->setChecked(true);
    window->scrlTone->setValue(2);
    window->scrlVelocity->setValue(100);
    QTest::keyClick(window.get(), Qt::Key_Z);
    window->optOktave[0]->setChecked(true);
    // Option 0 is an offset of -2, so the right bracket, key 21, gives 79 - 24 + 2 = 57, the same
    // note.
    QTest::keyClick(window.get(), Qt::Key_BracketRight);
    EXPECT_EQ(takeSent(), (std::vector<MidiShortMessage>{noteOn(0, 57, 100), noteOff(0, 57, 0), noteOn(0, 57, 100),
                                                         noteOff(0, 57, 0)}));
    EXPECT_EQ(window->state().currentOctave, -2);
}

TEST_F(Playing, GlideFromKeyToKeyAndRelease) {
    QTest::mousePress(window->Command1[10], Qt::LeftButton);
    EXPECT_EQ(backColor(window->Command1[10]), 0xFF0000u);
    QTest::mouseMove(window->Command1[11]);
    // Moving onto a neighbour while held ends the first note and starts the next, and focus
    // follows.
    EXPECT_EQ(backColor(window->Command1[10]), 0xFFFFFFu);
    EXPECT_EQ(backColor(window->Command1[11]), 0xFF0000u);
    EXPECT_TRUE(window->Command1[11]->hasFocus());
    QTest::mouseRelease(window->Command1[11], Qt::LeftButton);
    EXPECT_EQ(backColor(window->Command1[11]), 0xFFFFFFu);
    EXPECT_FALSE(window->state().glideActive);
    // The note-off on release carries velocity 64, while the one sent when gliding away carries 0.
    EXPECT_EQ(takeSent(), (std::vector<MidiShortMessage>{noteOn(0, 60, 64), noteOff(0, 60, 0), noteOn(0, 62, 64),
                                                         noteOff(0, 62, 64)}));
    // Moving after the release sounds nothing.
    QTest::mouseMove(window->Command1[12]);
    EXPECT_TRUE(takeSent().empty());
}

TEST_F(Playing, GlideOverABlackKeyAndBackOntoAKeySoundsItAgain) {
    QTest::mousePress(window->Command1[10], Qt::LeftButton);
    QTest::mouseMove(window->Command1[29]);  // the black key C#
    // The pointer comes back onto key 10 at a point near its lower-left corner, and the release
    // uses the same point.
    QTest::mouseMove(window->Command1[10], QPoint(5, window->Command1[10]->height() - 5));
    QTest::mouseRelease(window->Command1[10], Qt::LeftButton, {}, QPoint(5, window->Command1[10]->height() - 5));
    EXPECT_EQ(takeSent(), (std::vector<MidiShortMessage>{noteOn(0, 60, 64), noteOff(0, 60, 0), noteOn(0, 61, 64),
                                                         noteOff(0, 61, 0), noteOn(0, 60, 64), noteOff(0, 60, 64)}));
}

TEST_F(Playing, WithReverbNoNoteOffIsSentButColoursReturn) {
    setReverb(true);
    QTest::keyPress(window.get(), Qt::Key_W);
    QTest::mousePress(window->Command1[10], Qt::LeftButton);
    QTest::mouseMove(window->Command1[12]);
    QTest::mouseRelease(window->Command1[12], Qt::LeftButton);
    QTest::keyRelease(window.get(), Qt::Key_W);
    for (int i = 0; i < kPianoKeyCount; ++i) {
        // Every key is at rest afterwards: indices below kWhiteKeyCount are white, and the black
        // keys are grey because key letters are shown.
        EXPECT_EQ(backColor(window->Command1[i]), i < kWhiteKeyCount ? 0xFFFFFFu : 0x909090u) << i;
    }
    // Only note-ons are sent: W (62), then the mouse on key 10 (60) gliding to key 12 (64).
    EXPECT_EQ(takeSent(), (std::vector<MidiShortMessage>{noteOn(0, 62, 64), noteOn(0, 60, 64), noteOn(0, 64, 64)}));
}

TEST_F(Playing, MouseReleaseRepaintsEveryKeyEvenOnesHeldOnTheKeyboard) {
    QTest::keyPress(window.get(), Qt::Key_E);
    QTest::mouseClick(window->Command1[0], Qt::LeftButton);
    // E holds key 12 on the keyboard, yet the mouse release repaints it to rest.
    EXPECT_EQ(backColor(window->Command1[12]), 0xFFFFFFu);
}

TEST_F(Playing, KeyLettersAndTheGreyOfBlackKeys) {
    window->chkSKey->setChecked(true);
    EXPECT_EQ(window->state().showKeyLetters, 1);
    // Five line breaks put the letter at the bottom of the white key, while black keys show their
    // letter alone.
    EXPECT_EQ(window->Command1[10]->text(), QStringLiteral("\r\n\r\n\r\n\r\n\r\nQ"));
    EXPECT_EQ(window->Command1[22]->text(), QStringLiteral("S"));
    EXPECT_EQ(backColor(window->Command1[22]), 0x909090u);
    QTest::keyPress(window.get(), Qt::Key_S);
    EXPECT_EQ(backColor(window->Command1[22]), 0xFF0000u);
    QTest::keyRelease(window.get(), Qt::Key_S);
    EXPECT_EQ(backColor(window->Command1[22]), 0x909090u) << "back to grey, not black";
    QTest::mouseClick(window->Command1[23], Qt::LeftButton);
    EXPECT_EQ(backColor(window->Command1[23]), 0x909090u);

    window->chkSKey->setChecked(false);
    EXPECT_EQ(window->state().showKeyLetters, 0);
    EXPECT_EQ(window->Command1[10]->text(), QString());
    EXPECT_EQ(window->Command1[22]->text(), QString());
    // Without letters, the black keys go back to 0x000000 rather than grey.
    EXPECT_EQ(backColor(window->Command1[22]), 0x000000u);
}

TEST_F(Playing, PowerOffRepaintsEveryKeyAndIgnoresKeysAndPresses) {
    window->chkSKey->setChecked(true);
    QTest::keyPress(window.get(), Qt::Key_Q);
    QTest::keyPress(window.get(), Qt::Key_2);
    // Clicking the power checkbox turns power off while Q and 2 are still held.
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    ASSERT_FALSE(window->state().powerOn);
    EXPECT_EQ(backColor(window->Command1[10]), 0xFFFFFFu);
    EXPECT_EQ(backColor(window->Command1[29]), 0x909090u);
    // Drops whatever power-off sent, so only later input is checked.
    takeSent();
    QTest::keyClick(window.get(), Qt::Key_W);
    QTest::mouseClick(window->Command1[5], Qt::LeftButton);
    QTest::mousePress(window->Command1[6], Qt::LeftButton);
    QTest::mouseMove(window->Command1[7]);
    QTest::mouseRelease(window->Command1[7], Qt::LeftButton);
    EXPECT_EQ(backColor(window->Command1[5]), 0xFFFFFFu);
    EXPECT_EQ(backColor(window->Command1[7]), 0xFFFFFFu);
    // Nothing is sent or refused while power is off, and no dialog appears.
    EXPECT_TRUE(port->sent.empty());
    EXPECT_TRUE(port->refused.empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Playing, KeysOutsideTheTablesSendNothing) {
    for (Qt::Key k : {Qt::Key_A, Qt::Key_1, Qt::Key_4, Qt::Key_Space, Qt::Key_Return, Qt::Key_Minus,
                      Qt::Key_Backslash, Qt::Key_Escape, Qt::Key_F24}) {
        QTest::keyClick(window.get(), k);
    }
    EXPECT_TRUE(port->sent.empty());
    // No table entry is left marked pressed.
    for (const auto& k : window->keyTable()) EXPECT_FALSE(k.pressed);
}

TEST_F(Playing, TheKeyLeftOfZPlaysNothingOnEveryLayout) {
    // As the X server reports keys: X11 key code = Linux input code + 8.
    struct Case {
        const char* layout;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        quint32 scanCode;
        const char* text;
    };
    const Case cases[] = {
        {"German <", Qt::Key_Less, Qt::NoModifier, 94, "<"},
        {"German >", Qt::Key_Greater, Qt::NoModifier, 94, ">"},
        {"British \\", Qt::Key_Backslash, Qt::NoModifier, 94, "\\"},
        {"British |", Qt::Key_Bar, Qt::NoModifier, 94, "|"},
        {"no position", Qt::Key_Less, Qt::NoModifier, 0, "<"},
    };
    for (const Case& c : cases) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // Scan code 94 is shared by the layout cases, and the last case carries none.
            QKeyEvent ev(type, c.key, c.mods, c.scanCode, 0, 0, QString::fromLatin1(c.text));
            QApplication::sendEvent(window.get(), &ev);
        }
        EXPECT_TRUE(takeSent().empty()) << c.layout;
        for (int i = 0; i < kPianoKeyCount; ++i) EXPECT_NE(backColor(window->Command1[i]), 0xFF0000u) << c.layout;
    }
    // Positions still count: the French ";" sits where the US comma is and plays its G.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Semicolon, Qt::NoModifier, 59, 0, 0, QStringLiteral(";"));
    QApplication::sendEvent(window.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Semicolon, Qt::NoModifier, 59, 0, 0, QStringLiteral(";"));
    QApplication::sendEvent(window.get(), &release);
    // The table would take the semicolon as key 28, but the scan code of the comma position wins
    // and gives 55.
    EXPECT_EQ(takeSent(), (std::vector<MidiShortMessage>{noteOn(0, 55, 64), noteOff(0, 55, 0)}));
}

}  // namespace
