// SPDX-License-Identifier: GPL-3.0-or-later
// Notes and lit keys that must not stay on: a key held while the octave or the
// tone changes, a right click during a mouse glide, the power switched off
// under a held key or pad. The real main window with a port double.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <functional>

#include "app/toolkit/toolkit.h"
#include "support/mainwindowfixture.h"

namespace {

using toolkit::backColor;
using Sent = std::vector<MidiShortMessage>;

constexpr uint32_t kPressed = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kPadIdle = 0xC0FFFF;
constexpr uint32_t kPadStruck = 0xFF0000;

class HeldNotes : public MainWindowFixture {
protected:
    void SetUp() override {
        start();
        window->chkReverb->setChecked(false);  // every key sends its note-off
        ASSERT_EQ(window->state().reverbOn, 0);
        powerOn();
        takeSent();
    }
    void key(QEvent::Type type, Qt::Key k, bool autoRepeat = false) {
        QKeyEvent ev(type, k, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(window.get(), &ev);
    }
    void switchPower() { QTest::mouseClick(window->chkStatus, Qt::LeftButton); }
    bool menuOpen() {
        const bool open = window->mnuPop->isVisible();
        window->mnuPop->hide();
        return open;
    }
};

// How the player holds key 10 ("Q", note 60 at octave option "3" and tone 0).
enum class Hold { Keyboard, Mouse, GlideOn };

struct Change {
    const char* what;
    std::function<void(frmpiano&)> apply;
    int nextQ;  // what key 10 plays afterwards
};

TEST_F(HeldNotes, ANoteOffGoesToTheNoteItsKeySoundedWhateverChangedMeanwhile) {
    const Change changes[] = {
        {"Shift", [](frmpiano& w) { QTest::keyClick(&w, Qt::Key_Shift); }, 72},
        {"Control", [](frmpiano& w) { QTest::keyClick(&w, Qt::Key_Control); }, 48},
        {"tone bar", [](frmpiano& w) { w.scrlTone->setValue(5); }, 65},
        {"octave option", [](frmpiano& w) { w.optOktave[4]->setChecked(true); }, 84},
    };
    for (Hold hold : {Hold::Keyboard, Hold::Mouse, Hold::GlideOn}) {
        for (const Change& c : changes) {
            const char* const holds[] = {"keyboard", "mouse", "glide"};
            const std::string name = std::string(c.what) + " while held by " + holds[static_cast<int>(hold)];
            window->optOktave[2]->setChecked(true);
            window->scrlTone->setValue(0);
            takeSent();
            // Hold key 10, change the rule, let go.
            if (hold == Hold::Keyboard) {
                key(QEvent::KeyPress, Qt::Key_Q);
            } else {
                QTest::mousePress(window->Command1[10], Qt::LeftButton);
            }
            c.apply(*window);
            Sent expected{noteOn(0, 60, 64)};
            if (hold == Hold::Keyboard) {
                for (int i = 0; i < 3; ++i) key(QEvent::KeyPress, Qt::Key_Q, true);  // its auto-repeat
                key(QEvent::KeyRelease, Qt::Key_Q);
                expected.push_back(noteOff(0, 60, 0));
            } else if (hold == Hold::Mouse) {
                QTest::mouseRelease(window->Command1[10], Qt::LeftButton);
                expected.push_back(noteOff(0, 60, 64));
            } else {
                // Gliding on: leaving key 10 ends its 60, key 11 sounds by the new rule.
                QTest::mouseMove(window->Command1[11]);
                QTest::mouseRelease(window->Command1[11], Qt::LeftButton);
                expected.push_back(noteOff(0, 60, 0));
                expected.push_back(noteOn(0, c.nextQ + 2, 64));
                expected.push_back(noteOff(0, c.nextQ + 2, 64));
            }
            EXPECT_EQ(takeSent(), expected) << name;
            EXPECT_EQ(backColor(window->Command1[10]), kWhite) << name;
            EXPECT_FALSE(window->keyTable()[10].pressed) << name;
            EXPECT_FALSE(window->state().glideActive) << name;

            // The next press follows the new rule, and so does its release.
            if (hold == Hold::Keyboard) {
                QTest::keyClick(window.get(), Qt::Key_Q);
                EXPECT_EQ(takeSent(), (Sent{noteOn(0, c.nextQ, 64), noteOff(0, c.nextQ, 0)})) << name;
            } else {
                QTest::mouseClick(window->Command1[10], Qt::LeftButton);
                EXPECT_EQ(takeSent(), (Sent{noteOn(0, c.nextQ, 64), noteOff(0, c.nextQ, 64)})) << name;
            }
        }
    }
}

TEST_F(HeldNotes, TwoKeysHeldAcrossAnOctaveChangeEachReleaseTheirOwnNote) {
    key(QEvent::KeyPress, Qt::Key_Q);
    QTest::keyClick(window.get(), Qt::Key_Shift);
    key(QEvent::KeyPress, Qt::Key_W);  // sounds at the new octave
    window->scrlTone->setValue(3);
    key(QEvent::KeyRelease, Qt::Key_Q);
    key(QEvent::KeyRelease, Qt::Key_W);
    EXPECT_EQ(takeSent(), (Sent{noteOn(0, 60, 64), noteOn(0, 74, 64), noteOff(0, 60, 0), noteOff(0, 74, 0)}));
}

TEST_F(HeldNotes, AReleaseThatComesBeforeTheMoveOffAKeyStillEndsItsNote) {
    // The pointer left key 10 and the button came up over a pad or another key
    // before any move was reported there.
    struct Case {
        const char* what;
        QWidget* releasedOn;
    };
    const Case cases[] = {{"drum pad", window->cmdDrum[0]}, {"piano key", window->Command1[12]}};
    for (const Case& c : cases) {
        QTest::mousePress(window->Command1[10], Qt::LeftButton);
        QTest::mouseRelease(c.releasedOn, Qt::LeftButton);
        EXPECT_EQ(takeSent(), (Sent{noteOn(0, 60, 64), noteOff(0, 60, 64)})) << c.what;
        EXPECT_EQ(backColor(window->Command1[10]), kWhite) << c.what;
        EXPECT_FALSE(window->state().glideActive) << c.what;
    }
}

TEST_F(HeldNotes, ARightClickDuringAGlideOpensNoMenuAndTheLeftReleaseEndsIt) {
    // The player's left hand is on the music: a right click while the left
    // button holds a key or pad is ignored, and letting go of the left button
    // ends the glide as always. Without a glide, the right button opens the menu.
    struct Case {
        const char* what;
        QWidget* control;
        Sent struck;
        Sent released;
    };
    const Case cases[] = {
        {"piano key", window->Command1[10], {noteOn(0, 60, 64)}, {noteOff(0, 60, 64)}},
        {"drum pad", window->cmdDrum[7], {noteOn(9, 36, 64)}, {}},
    };
    for (const Case& c : cases) {
        QTest::mousePress(c.control, Qt::LeftButton);
        EXPECT_EQ(takeSent(), c.struck) << c.what;
        QTest::mousePress(c.control, Qt::RightButton);
        EXPECT_FALSE(menuOpen()) << c.what;
        QTest::mouseRelease(c.control, Qt::RightButton);
        EXPECT_TRUE(window->state().glideActive) << c.what << ": the left button still holds it";
        EXPECT_EQ(backColor(c.control), kPressed) << c.what;
        EXPECT_TRUE(takeSent().empty()) << c.what;

        QTest::mouseRelease(c.control, Qt::LeftButton);
        EXPECT_EQ(takeSent(), c.released) << c.what;
        EXPECT_FALSE(window->state().glideActive) << c.what;
        EXPECT_FALSE(window->state().drumMouseHeld) << c.what;
        EXPECT_NE(backColor(c.control), kPressed) << c.what;

        QTest::mousePress(c.control, Qt::RightButton);
        EXPECT_TRUE(menuOpen()) << c.what << ": no glide, so the menu opens";
        QTest::mouseRelease(c.control, Qt::RightButton);
        EXPECT_TRUE(takeSent().empty()) << c.what;
    }
}

TEST_F(HeldNotes, PowerOffClearsEveryHeldKeyAndPad) {
    window->chkSKey->setChecked(true);
    key(QEvent::KeyPress, Qt::Key_Q);
    key(QEvent::KeyPress, Qt::Key_2);       // a black key
    key(QEvent::KeyPress, Qt::Key_Insert);  // pad 0
    QTest::mousePress(window->cmdDrum[5], Qt::LeftButton);
    ASSERT_TRUE(window->state().glideActive);
    // The power goes OFF from the keyboard (Space on the focused switch) while all are held.
    window->chkStatus->setFocus();
    QTest::keyClick(window->chkStatus, Qt::Key_Space);
    ASSERT_FALSE(window->state().powerOn);
    EXPECT_EQ(backColor(window->Command1[10]), kWhite);
    EXPECT_EQ(backColor(window->Command1[29]), 0x909090u);
    EXPECT_EQ(backColor(window->cmdDrum[0]), kPadIdle);
    EXPECT_EQ(backColor(window->cmdDrum[5]), kPadIdle);
    for (const PianoKey& k : window->keyTable()) EXPECT_FALSE(k.pressed) << k.keyLabel.toStdString();
    for (const DrumPad& p : window->drumPads()) EXPECT_FALSE(p.pressed) << p.keyName.toStdString();
    EXPECT_FALSE(window->state().glideActive);
    EXPECT_FALSE(window->state().drumMouseHeld);
    // The keys and the mouse come up while the power is OFF: nothing happens.
    key(QEvent::KeyRelease, Qt::Key_Q);
    key(QEvent::KeyRelease, Qt::Key_2);
    key(QEvent::KeyRelease, Qt::Key_Insert);
    QTest::mouseRelease(window->cmdDrum[5], Qt::LeftButton);
    takeSent();

    switchPower();
    ASSERT_TRUE(window->state().powerOn);
    takeSent();  // the program change
    key(QEvent::KeyPress, Qt::Key_Q);
    key(QEvent::KeyPress, Qt::Key_2);
    key(QEvent::KeyPress, Qt::Key_Insert);
    EXPECT_EQ(backColor(window->Command1[10]), kPressed);
    EXPECT_EQ(backColor(window->cmdDrum[0]), kPadStruck);
    key(QEvent::KeyRelease, Qt::Key_Q);
    key(QEvent::KeyRelease, Qt::Key_2);
    key(QEvent::KeyRelease, Qt::Key_Insert);
    EXPECT_EQ(takeSent(), (Sent{noteOn(0, 60, 64), noteOn(0, 61, 64), noteOn(9, 48, 64), noteOff(0, 60, 0),
                                noteOff(0, 61, 0)}));
    EXPECT_EQ(backColor(window->cmdDrum[0]), kPadIdle);
}

TEST_F(HeldNotes, AKeyHeldThroughPowerOffAndOnSoundsOnceAndReleasesOnce) {
    key(QEvent::KeyPress, Qt::Key_E);
    switchPower();
    switchPower();
    ASSERT_TRUE(window->state().powerOn);
    takeSent();
    // Still held: its repeats arrive after the power came back.
    for (int i = 0; i < 3; ++i) key(QEvent::KeyPress, Qt::Key_E, true);
    key(QEvent::KeyRelease, Qt::Key_E);
    EXPECT_EQ(takeSent(), (Sent{noteOn(0, 64, 64), noteOff(0, 64, 0)}));
}

// Keys held while the window loses the keyboard come up at once: their release
// would go to the menu or the other window, and the note would sound on.
TEST_F(HeldNotes, KeysHeldWhenTheWindowLosesTheKeyboardComeUp) {
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    const struct {
        const char* what;
        std::function<void()> loseKeyboard;
        std::function<void()> back;
    } cases[] = {
        {"pop-up menu", [&] { window->showPopupMenu(); }, [&] { window->mnuPop->hide(); }},
        {"instrument chooser (F12)", [&] { key(QEvent::KeyPress, Qt::Key_F12); },
         [&] {
             for (QWidget* w : QApplication::topLevelWidgets())
                 if (w != window.get() && w->isVisible() && w != &other) w->close();
         }},
        {"another window",
         [&] {
             other.show();
             other.activateWindow();
         },
         [&] { other.hide(); }},
    };
    for (const auto& c : cases) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << c.what;
        takeSent();
        key(QEvent::KeyPress, Qt::Key_Q);
        key(QEvent::KeyPress, Qt::Key_Insert);  // pad 0
        ASSERT_EQ(backColor(window->Command1[10]), kPressed) << c.what;
        ASSERT_EQ(backColor(window->cmdDrum[0]), kPadStruck) << c.what;

        c.loseKeyboard();
        EXPECT_TRUE(QTest::qWaitFor([&] { return backColor(window->Command1[10]) == kWhite; }, 5000)) << c.what;
        EXPECT_EQ(backColor(window->cmdDrum[0]), kPadIdle) << c.what;
        for (const PianoKey& k : window->keyTable()) EXPECT_FALSE(k.pressed) << c.what;
        for (const DrumPad& p : window->drumPads()) EXPECT_FALSE(p.pressed) << c.what;
        EXPECT_EQ(takeSent(), (Sent{noteOn(0, 60, 64), noteOn(9, 48, 64), noteOff(0, 60, 0)})) << c.what;

        // The user lets go while the keyboard is elsewhere, then comes back.
        c.back();
        key(QEvent::KeyRelease, Qt::Key_Q);
        key(QEvent::KeyRelease, Qt::Key_Insert);
        EXPECT_TRUE(takeSent().empty()) << c.what;
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << c.what;
        key(QEvent::KeyPress, Qt::Key_Q);
        key(QEvent::KeyRelease, Qt::Key_Q);
        EXPECT_EQ(takeSent(), (Sent{noteOn(0, 60, 64), noteOff(0, 60, 0)})) << c.what;
    }
}

}  // namespace
