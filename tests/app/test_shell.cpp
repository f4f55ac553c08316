// SPDX-License-Identifier: GPL-3.0-or-later
// Shortcut keys, the pop-up menu, the joystick and the track buttons on the real main window.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>

#include "app/about/frmabout.h"
#include "app/about/frminfo.h"
#include "app/toolkit/toolkit.h"
#include "app/windows/frmkey.h"
#include "app/windows/frmtone.h"
#include "app/windows/autoplayer.h"
#include "app/windows/waverecorder.h"
#include "support/mainwindowfixture.h"

namespace {

using toolkit::backColor;

// Counts the visible top-level widgets of type W. A window that has been created but is hidden
// does not count, so a closed chooser reads as 0.
template <typename W>
int openWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<W*>(w) && w->isVisible()) ++n;
    }
    return n;
}

// Returns the first visible top-level widget of type W, or nullptr when none is showing. Tests use
// this to reach a window a shortcut or menu item opened.
template <typename W>
W* openWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) return found;
    }
    return nullptr;
}

// Each test starts the real main window in SetUp. The tests expect shortcuts to do nothing until
// powerOn() is called.
class Shell : public MainWindowFixture {
protected:
    void SetUp() override { start(); }
    // The key goes to the main window itself, so it passes through the window's own shortcut
    // handling rather than a focused child.
    void press(Qt::Key key) { QTest::keyClick(window.get(), key); }
    AutoPlayer& player() { return *window->autoPlayer; }
    // Reports whether the pop-up menu is showing and always hides it. Without the hide, the next
    // right press in a loop would find the menu still open and pass wrongly.
    bool menuOpen() {
        const bool open = window->mnuPop->isVisible();
        window->mnuPop->hide();
        return open;
    }
};

// With the power on, Shift steps the octave up and wraps from 2 to -2, and Control steps down and
// wraps from -2 to 2. The radio buttons follow with index = octave + 2. Example: from octave 2
// (button 4), Shift gives -2 (button 0), Control gives 2, and Control again gives 1.
TEST_F(Shell, ShiftAndControlStepTheOctaveRoundOnlyWithThePowerOn) {
    window->optOktave[4]->setChecked(true);
    press(Qt::Key_Shift);
    EXPECT_TRUE(window->optOktave[4]->isChecked()) << "power OFF: nothing";
    powerOn();
    press(Qt::Key_Shift);
    EXPECT_TRUE(window->optOktave[0]->isChecked());
    EXPECT_EQ(window->state().currentOctave, -2);
    press(Qt::Key_Control);
    EXPECT_TRUE(window->optOktave[4]->isChecked());
    EXPECT_EQ(window->state().currentOctave, 2);
    press(Qt::Key_Control);
    EXPECT_EQ(window->state().currentOctave, 1);
    // A held Shift repeats its key-down and steps once per repeat.
    for (int i = 0; i < 3; ++i) {
        // The last argument marks presses after the first as auto-repeats. Three key-downs from
        // octave 1 step 1→2→-2→-1, which shows that repeats are not filtered out.
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QString(), i > 0);
        QApplication::sendEvent(window.get(), &ev);
    }
    EXPECT_EQ(window->state().currentOctave, -1);
}

// F2 steps the first selector through five slots and wraps, and F5 steps the second. F3 toggles
// play and F4 toggles record on track 1, and F7 tries to record on track 2. Power must be on for
// any of these.
TEST_F(Shell, TrackShortcutsDriveTheSelectorsAndButtons) {
    press(Qt::Key_F4);
    press(Qt::Key_F2);
    EXPECT_FALSE(player().chkAuto[1]->isChecked()) << "power OFF: nothing";
    EXPECT_EQ(player().cbRec1->currentIndex(), 0);
    powerOn();

    // Four presses move from index 0 to the fifth slot. The next press wraps back to the first.
    for (int i = 0; i < 4; ++i) press(Qt::Key_F2);
    EXPECT_EQ(player().cbRec1->currentText(), QStringLiteral("Mel 5"));
    press(Qt::Key_F2);
    EXPECT_EQ(player().cbRec1->currentText(), QStringLiteral("Mel 1"));
    press(Qt::Key_F5);
    EXPECT_EQ(player().cbRec2->currentText(), QStringLiteral("Mel 2"));

    press(Qt::Key_F3);  // an empty slot: the box pops back
    EXPECT_FALSE(player().chkAuto[0]->isChecked());
    EXPECT_FALSE(window->session().tracks().isPlaying(1));

    press(Qt::Key_F4);  // record on track 1, then stop: "Mel 1" holds a melody
    EXPECT_TRUE(window->session().tracks().isRecording(1));
    press(Qt::Key_F7);
    EXPECT_FALSE(window->session().tracks().isRecording(2)) << "one track records at a time";
    press(Qt::Key_F3);
    EXPECT_FALSE(window->session().tracks().isPlaying(1)) << "no playing while recording";
    press(Qt::Key_F4);
    EXPECT_FALSE(window->session().tracks().isRecording(1));
    // Stopping the recording writes the take to a melody file named after the selected slot.
    EXPECT_TRUE(QFile::exists(folders.melodyFile(QStringLiteral("AutoRec0"))));

    press(Qt::Key_F3);
    EXPECT_TRUE(window->session().tracks().isPlaying(1));
    EXPECT_TRUE(player().chkAuto[0]->isChecked());
    press(Qt::Key_F2);
    EXPECT_EQ(player().cbRec1->currentText(), QStringLiteral("Mel 1")) << "track 1 plays";
    press(Qt::Key_F4);
    EXPECT_FALSE(window->session().tracks().isRecording(1)) << "track 1 plays";
    press(Qt::Key_F3);
    EXPECT_FALSE(window->session().tracks().isPlaying(1));
    EXPECT_FALSE(player().chkAuto[0]->isChecked());
}

// With the power off, all four wave buttons and their shortcuts are inert. With the power on, only
// Record (index 2) is enabled, and the shortcuts for the other three still do nothing and show no
// dialog.
TEST_F(Shell, WaveShortcutsDoNothingWhileTheirButtonIsDisabled) {
    auto& wave = *window->waveRecorder;
    for (QPushButton* b : wave.cmdWave) EXPECT_FALSE(b->isEnabled());
    for (Qt::Key k : {Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11}) press(k);
    EXPECT_FALSE(window->session().wave().isRecording());
    powerOn();
    EXPECT_EQ((std::array<bool, 4>{wave.cmdWave[0]->isEnabled(), wave.cmdWave[1]->isEnabled(),
                                   wave.cmdWave[2]->isEnabled(), wave.cmdWave[3]->isEnabled()}),
              (std::array<bool, 4>{false, false, true, false}))
        << "power ON enables only Record";
    for (Qt::Key k : {Qt::Key_F8, Qt::Key_F10, Qt::Key_F11}) press(k);
    EXPECT_FALSE(window->session().wave().isRecording());
    EXPECT_FALSE(window->session().wave().isPlaying());
    EXPECT_TRUE(dialogs.shown.empty());
    // Clicking the status check box turns the power back off, and that disables every wave button
    // again.
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    for (QPushButton* b : wave.cmdWave) EXPECT_FALSE(b->isEnabled()) << "power OFF disables all four";
}

// Makes an unsaved wave take and then exits with Command3. The exit must write the settings file
// before it asks whether to keep the take.
TEST_F(Shell, ExitWithAnUnsavedTakeAsksAfterTheSettingsAreSaved) {
    powerOn();
    auto& wave = *window->waveRecorder;
    QTest::mouseClick(wave.cmdWave[2], Qt::LeftButton);  // record
    // Gives the recorder time to capture something before Stop, so the session holds an unsaved
    // take.
    QTest::qWait(300);
    QTest::mouseClick(wave.cmdWave[1], Qt::LeftButton);  // stop
    ASSERT_TRUE(window->session().wave().isUnsaved()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    window->scrlTone->setValue(9);
    QByteArray settingsWhenAsked;
    // Snapshots Vemo.cfg at the moment the save question appears. Finding "Tone Piano=9" in that
    // snapshot proves the settings were written first.
    dialogs.onShow = [&](const ScriptedDialogs::Shown& s) {
        if (s.text != QStringLiteral("Save Current Recorded Music")) return;
        QFile f(folders.file(QStringLiteral("Vemo.cfg")));
        if (f.open(QIODevice::ReadOnly)) settingsWhenAsked = f.readAll();
    };
    dialogs.answer(MsgResult::No);
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Save Current Recorded Music")});
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Info"));
    EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(settingsWhenAsked.contains("Tone Piano=9")) << settingsWhenAsked.toStdString();
    EXPECT_FALSE(QFile::exists(window->session().wave().tempWavePath())) << "the take is gone after No";
}

// With the power off, F12 opens nothing and shows no message, but the Command2 button shows an
// error box. With the power on, F12 opens the tone chooser and disables the main window until the
// chooser closes.
TEST_F(Shell, F12OpensTheChooserOnlyWithThePowerOn) {
    press(Qt::Key_F12);
    EXPECT_EQ(openWindows<frmTone>(), 0);
    EXPECT_TRUE(dialogs.shown.empty()) << "a shortcut with the power OFF does nothing at all";
    QTest::mouseClick(window->Command2, Qt::LeftButton);
    EXPECT_EQ(openWindows<frmTone>(), 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Please Turn On The Power First!"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);

    powerOn();
    press(Qt::Key_F12);
    ASSERT_EQ(openWindows<frmTone>(), 1);
    EXPECT_FALSE(window->isEnabled());
    openWindow<frmTone>()->close();
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(Shell, RightPressOpensTheMenuOnTheListedControlsOnly) {
    window->chkReverb->setChecked(false);
    // For the frames, the press goes 3 pixels inside the lower-left corner rather than at the
    // center.
    const auto corner = [](QWidget* w) { return QPoint(3, w->height() - 3); };
    struct Case {
        QWidget* w;
        QPoint at;
        bool opens;
    };
    const Case cases[] = {
        {window->Frame1, corner(window->Frame1), true},
        {window->Frame2, corner(window->Frame2), true},
        {window->Frame3, corner(window->Frame3), true},
        {window->Frame4, corner(window->Frame4), true},
        {window->Frame5, corner(window->Frame5), true},
        {window->Frame6, corner(window->Frame6), true},
        {window->Frame7, corner(window->Frame7), true},
        {window->optOktave[1], window->optOktave[1]->rect().center(), true},
        {window->chkReverb, window->chkReverb->rect().center(), true},
        {window->Command2, window->Command2->rect().center(), true},
        {window->waveRecorder->cmdWave[0], window->waveRecorder->cmdWave[0]->rect().center(), true},
        {window->waveRecorder->lblwav, window->waveRecorder->lblwav->rect().center(), true},
        {window->Command1[5], window->Command1[5]->rect().center(), true},
        {window->cmdDrum[9], window->cmdDrum[9]->rect().center(), true},
        {window->chkStatus, window->chkStatus->rect().center(), false},
        {window->chkSKey, window->chkSKey->rect().center(), false},
        {window->scrlVelocity, window->scrlVelocity->rect().center(), false},
        {window->scrVolDrum, window->scrVolDrum->rect().center(), false},
        {window->Command3, window->Command3->rect().center(), false},
        {window->lblVelocity, window->lblVelocity->rect().center(), false},
        {window->Label1[4], window->Label1[4]->rect().center(), false},
        {player().chkAuto[0], player().chkAuto[0]->rect().center(), false},
        {player().cbRec1, player().cbRec1->rect().center(), false},
        {window.get(), QPoint(window->width() - 2, window->height() - 2), false},
    };
    // Every case runs once with the power off and once with it on. The expected result is the same
    // both times, so the menu does not depend on power.
    for (bool power : {false, true}) {
        if (power) powerOn();
        for (const auto& c : cases) {
            QTest::mousePress(c.w, Qt::RightButton, {}, c.at);
            EXPECT_EQ(menuOpen(), c.opens) << c.w->objectName().toStdString() << " " << c.w->metaObject()->className()
                                           << " power " << power;
            // The release pairs each press, so the next case does not start with the right button
            // still held.
            QTest::mouseRelease(c.w, Qt::RightButton, {}, c.at);
        }
    }
    // 0x90 is the MIDI note-on status nibble. No right press in either pass may send a note-on.
    for (MidiShortMessage m : port->sent) EXPECT_NE(m & 0xF0, 0x90u) << "a right press sounds nothing";
}

// Items 0, 1 and 3 each open a window and disable the main window while it is open. Item 2 is a
// separator and is skipped.
TEST_F(Shell, EachMenuItemOpensItsWindowAndTheMainWindowWaits) {
    struct Item {
        int index;
        std::function<QWidget*()> find;
    };
    const Item items[] = {
        {0, [] { return static_cast<QWidget*>(openWindow<frmkey>()); }},
        {1, [] { return static_cast<QWidget*>(openWindow<frmInfo>()); }},
        {3, [] { return static_cast<QWidget*>(openWindow<frmAbout>()); }},
    };
    EXPECT_EQ(window->mnuPopup[3]->text(), QStringLiteral("About &Me"));
    EXPECT_TRUE(window->mnuPopup[2]->isSeparator());
    for (const auto& item : items) {
        window->mnuPopup[item.index]->trigger();
        QWidget* opened = item.find();
        ASSERT_NE(opened, nullptr) << item.index;
        EXPECT_FALSE(window->isEnabled()) << item.index;
        opened->close();
        // Gives the close a moment to be processed so the main window is re-enabled before the
        // check.
        QTest::qWait(10);
        EXPECT_TRUE(window->isEnabled()) << item.index;
    }
    EXPECT_TRUE(openWindow<frmAbout>() == nullptr);
}

// Picks list entry 21 for the first drum pad and saves. The pad caption, the "Key 0=21" line and
// the sound of Insert all follow the choice; here entry 21 is heard as note 56 on channel 9.
TEST_F(Shell, SavedDrumKeysChangeThePadsAndTheSettingsFile) {
    window->mnuPopup[0]->trigger();
    frmkey* keys = openWindow<frmkey>();
    ASSERT_NE(keys, nullptr);
    keys->cbDrumSnd[0]->setCurrentIndex(21);  // "Cowbell"
    QTest::mouseClick(keys->cmdAct[1], Qt::LeftButton);  // "&Save Setting"
    QTest::qWait(10);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->cmdDrum[0]->text(), QStringLiteral("Cowbell\n\r(INSERT)"));
    QFile cfg(folders.file(QStringLiteral("Vemo.cfg")));
    ASSERT_TRUE(cfg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(cfg.readAll().contains("Key 0=21"));
    powerOn();
    // Discards the messages sent so far, so only the Insert key's output is compared.
    takeSent();
    QTest::keyClick(window.get(), Qt::Key_Insert);
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(9, 56, 64)});
}

TEST_F(Shell, F1OpensTheAboutWindowWithThePowerOn) {
    powerOn();
    press(Qt::Key_F1);
    frmAbout* about = openWindow<frmAbout>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    about->close();
}

// Plays track 1 while recording track 2, then switches the power off. The player must silence its
// channel while the port is still open. Track 2's take must be stored, and every track button must
// end up unchecked and disabled.
TEST_F(Shell, PowerOffStopsThePlayerStoresTheRecordingAndClosesThePortLast) {
    powerOn();
    window->chkReverb->setChecked(false);
    QTest::mouseClick(player().chkAuto[1], Qt::LeftButton);  // record track 1
    QTest::keyClick(window.get(), Qt::Key_Q);
    QTest::mouseClick(player().chkAuto[1], Qt::LeftButton);
    QTest::mouseClick(player().chkAuto[0], Qt::LeftButton);  // play it
    player().cbRec2->setCurrentIndex(3);
    QTest::mouseClick(player().chkAuto[3], Qt::LeftButton);  // record track 2 meanwhile
    ASSERT_TRUE(window->session().tracks().isPlaying(1));
    ASSERT_TRUE(window->session().tracks().isRecording(2));
    takeSent();

    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    EXPECT_FALSE(window->state().powerOn);
    const auto sent = takeSent();
    int noteOffsOnChannel2 = 0;
    // 0x82 is a note-off status byte for channel index 2. The test expects 127 of them, sent
    // before the port closes.
    for (MidiShortMessage m : sent) noteOffsOnChannel2 += (m & 0xFF) == 0x82;
    EXPECT_EQ(noteOffsOnChannel2, 127) << "the player silenced its channel before the port closed";
    EXPECT_FALSE(port->isOpen);
    EXPECT_TRUE(QFile::exists(folders.melodyFile(QStringLiteral("AutoRec23")))) << "track 2's recording is stored";
    for (QPushButton* b : player().chkAuto) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_FALSE(b->isChecked());
    }
}

// Attaches a virtual joystick before the window starts, then waits up to 5 s for the joystick
// reader to report it is ready.
class ShellWithJoystick : public MainWindowFixture {
protected:
    void SetUp() override {
        // Attached before the window starts, so start-up finds it as joystick 1.
        ASSERT_TRUE(stick.attach());
        start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->joystick().isReady(); }, 5000));
    }
    VirtualJoystick stick;
};

TEST_F(ShellWithJoystick, TheStickAndButtonsStrikeThePads) {
    // The joystick's thread reads the device on its own time: each step waits
    // for what the user would see or hear.
    const auto padIs = [&](uint32_t colour) {
        // Waits up to 5 s for drum pad 4 to reach the given background colour. The reader runs on
        // its own thread, so the change is not immediate.
        return QTest::qWaitFor([&] { return backColor(window->cmdDrum[4]) == colour; }, 5000);
    };
    std::vector<MidiShortMessage> sent;
    // Gathers every sent message into `sent` until at least `count` have arrived, or 5 s pass.
    const auto heard = [&](size_t count) {
        return QTest::qWaitFor([&] {
            for (MidiShortMessage m : takeSent()) sent.push_back(m);
            return sent.size() >= count;
        }, 5000);
    };
    EXPECT_TRUE(window->joystick().isOpen());
    stick.setButton(1, true);
    QTest::qWait(200);  // time enough to strike, were the power ON
    EXPECT_EQ(backColor(window->cmdDrum[4]), 0xC0FFFFu) << "power OFF strikes nothing";
    stick.setButton(1, false);
    QTest::qWait(100);

    powerOn();
    takeSent();
    stick.setButton(1, true);
    EXPECT_TRUE(padIs(0xFF0000u));
    EXPECT_TRUE(heard(1));
    stick.setButton(1, false);
    EXPECT_TRUE(padIs(0xC0FFFFu));
    stick.setButton(1, true);
    EXPECT_TRUE(heard(2));
    stick.setButton(1, false);
    stick.setAxis(1, -32768);  // Y below rest
    EXPECT_TRUE(heard(3));
    stick.setAxis(1, 0);
    QTest::qWait(100);
    for (MidiShortMessage m : takeSent()) sent.push_back(m);
    // Each press of button 1 strikes note 55, and pushing the Y axis negative strikes note 48. All
    // three go out on channel 9 at velocity 64.
    EXPECT_EQ(sent, (std::vector<MidiShortMessage>{noteOn(9, 55, 64), noteOn(9, 55, 64), noteOn(9, 48, 64)}));
}

// Builds the window without the fixture, with a factory that hands out RecordingPort objects.
// Waiting for isReady before checking isOpen keeps the check from running before the joystick
// search has finished.
TEST(ShellWithoutJoystick, NoJoystickIsOpen) {
    TestFolders folders;
    ScriptedDialogs dialogs;
    frmpiano w(folders.paths(), dialogs, [](const MidiOutChoice&) { return std::make_unique<RecordingPort>(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.joystick().isReady(); }, 5000));
    EXPECT_FALSE(w.joystick().isOpen());
}

}  // namespace
