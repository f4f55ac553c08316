// SPDX-License-Identifier: GPL-3.0-or-later
// The program with the keyboard alone and what a screen reader is told, on
// the offscreen platform: where each secondary window opens its focus, Escape,
// the instrument chooser's arrows, and the names of the main window's
// controls as their state changes.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QToolTip>
#include <functional>

#include "app/toolkit/toolkit.h"
#include "app/windows/autoplayer.h"
#include "app/windows/frmkey.h"
#include "app/windows/frmtone.h"
#include "support/mainwindowfixture.h"

namespace {

class KeyboardUse : public MainWindowFixture {
protected:
    // Every test here starts with the power ON; the instrument chooser, for one, is opened after
    // this.
    void SetUp() override {
        start();
        powerOn();
    }

    // Opens a window the way `open` does and makes it the active one.
    toolkit::ChildWindow* openWith(const std::function<void(frmpiano&)>& open) {
        // The callback opens the window, and openOver then looks for it over the main window; it
        // returns null when none opened, and the caller must assert on that.
        open(*window);
        toolkit::ChildWindow* child = toolkit::ChildWindow::openOver(window.get());
        if (!child) return nullptr;
        child->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(child));
        // The window hands its focus on once the application has taken it as the active one.
        EXPECT_TRUE(QTest::qWaitFor([child] { return QApplication::activeWindow() == child; }, 10000));
        return child;
    }

    // Lets a closed window finish deleting itself.
    static void settle() {
        // deleteLater events are not handled by a plain processEvents call, so they are sent
        // explicitly, and QPointers to a closed window then become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The key goes to the widget's QWindow, so Qt delivers it to whatever has the focus, the way a
    // real keypress is delivered.
    static void press(QWidget* w, Qt::Key key) { QTest::keyClick(w->windowHandle(), key); }
};

struct Opening {
    const char* name;
    std::function<void(frmpiano&)> open;
    // What has the focus when the window opens: an object name or a label's text.
    const char* focused;
};

void PrintTo(const Opening& o, std::ostream* os) { *os << o.name; }

class EachWindow : public KeyboardUse, public ::testing::WithParamInterface<Opening> {};

TEST_P(EachWindow, OpensWithTheFocusOnItsFirstControlAndEscapeClosesIt) {
    QPointer<toolkit::ChildWindow> child = openWith(GetParam().open);
    ASSERT_TRUE(child);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    EXPECT_EQ(focus->window(), child.data());
    const QString expected = QString::fromLatin1(GetParam().focused);
    const auto* label = qobject_cast<QLabel*>(focus);
    // The chooser gives the focus to a label, and a label is matched by its text because it has no
    // useful object name.
    EXPECT_TRUE(focus->objectName() == expected || (label && label->text() == expected))
        << focus->objectName().toStdString();

    press(child, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(child.isNull());
    // After the window closes, the main window must accept input again.
    EXPECT_TRUE(window->isEnabled());
}

// The last lambda turns each Opening's name into the test name suffix, for example
// EachWindow/Info.
INSTANTIATE_TEST_SUITE_P(
    Windows, EachWindow,
    ::testing::Values(Opening{"Info", [](frmpiano& w) { w.mnuPopup_Click(1); }, "Command1"},
                      Opening{"About", [](frmpiano& w) { w.mnuPopup_Click(3); }, "Command2"},
                      Opening{"DrumKeys", [](frmpiano& w) { w.mnuPopup_Click(0); }, "cbDrumSnd0"},
                      Opening{"Chooser", [](frmpiano& w) { w.Command2_Click(); }, "Acoustic Grand Piano"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardUse, ArrowsMoveThroughTheInstrumentsAndReturnPicksOne) {
    QPointer<frmTone> tone = qobject_cast<frmTone*>(openWith([](frmpiano& w) { w.Command2_Click(); }));
    ASSERT_TRUE(tone);
    // Down the Piano family, across to the Pipe family beside it and back.
    const struct {
        Qt::Key key;
        const char* name;
    } steps[] = {
        {Qt::Key_Down, "Bright Acoustic Piano"}, {Qt::Key_Down, "Chorused Piano"}, {Qt::Key_Right, "Ocarina"},
        {Qt::Key_Left, "Chorused Piano"},        {Qt::Key_Down, "Clavinet"},        {Qt::Key_Right, "Pan Flute"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        press(tone, step.key);
        // The focus has to stay on one of the chooser's labels after each arrow key.
        auto* focus = qobject_cast<QLabel*>(QApplication::focusWidget());
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->text(), QString::fromLatin1(step.name));
        // The one with the focus is marked (its colours the other way round), and only that one.
        for (int p = 0; p < frmTone::kLabels; ++p) {
            const bool marked = tone->label(p) == focus;
            EXPECT_EQ(toolkit::backColor(tone->label(p)), marked ? 0xC0FFC0u : 0x800000u) << p;
            EXPECT_EQ(toolkit::foreColor(tone->label(p)), marked ? 0x800000u : 0xC0FFC0u) << p;
        }
    }
    takeSent();
    press(tone, Qt::Key_Return);
    settle();
    EXPECT_TRUE(tone.isNull());
    EXPECT_EQ(window->Command2->text(), QStringLiteral("Pan Flute"));
    EXPECT_EQ(window->Command2->accessibleName(), QStringLiteral("Instrument: Pan Flute"));
    const auto sent = takeSent();
    // A short message keeps the status in the low byte and the first data byte above it, so 0xC0
    // plus 75 × 256 is a program change on channel 0 to program 75, General MIDI's Pan Flute
    // counted from zero.
    EXPECT_NE(std::find(sent.begin(), sent.end(), MidiShortMessage{0xC0u + 75u * 256u}), sent.end());
}

// A screen reader finds each name as a button it can press.
TEST_F(KeyboardUse, TheChoosersNamesAreButtonsAScreenReaderPresses) {
    QPointer<frmTone> tone = qobject_cast<frmTone*>(openWith([](frmpiano& w) { w.Command2_Click(); }));
    ASSERT_TRUE(tone);
    // Label 79 is Ocarina, which is General MIDI program 80 counted from zero, so the label
    // indexes follow the program numbers.
    QAccessibleInterface* name = QAccessible::queryAccessibleInterface(tone->label(79));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->role(), QAccessible::Button);
    EXPECT_EQ(name->text(QAccessible::Name), QStringLiteral("Ocarina"));
    EXPECT_EQ(name->text(QAccessible::Description), QStringLiteral("Pipe"));
    // Label 0 is still the current instrument, because the fixture has not changed the instrument
    // since power ON.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tone->label(0))->text(QAccessible::Description),
              QStringLiteral("Piano, the instrument playing now"));
    QAccessibleActionInterface* action = name->actionInterface();
    ASSERT_NE(action, nullptr);
    action->doAction(QAccessibleActionInterface::pressAction());
    // The press action closes the chooser later rather than at once, so the test waits until the
    // QPointer becomes null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tone.isNull(); }, 10000));
    EXPECT_EQ(window->Command2->text(), QStringLiteral("Ocarina"));
}

TEST_F(KeyboardUse, SpaceOnSoundTestPlaysThePadsSound) {
    auto* keys = qobject_cast<frmkey*>(openWith([](frmpiano& w) { w.mnuPopup_Click(0); }));
    ASSERT_NE(keys, nullptr);
    keys->cbDrumSnd[2]->setCurrentIndex(4);  // "Hand Clap", note 39
    keys->cmdSndTest[2]->setFocus();
    EXPECT_EQ(keys->cmdSndTest[2]->accessibleName(), QStringLiteral("Sound Test, pad 3"));
    EXPECT_EQ(keys->cbDrumSnd[2]->accessibleName(), QStringLiteral("Pad 3 sound, key HOME"));
    takeSent();
    press(keys, Qt::Key_Space);
    const auto sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    // Only the low 16 bits are compared: 0x99 is a note-on on drum channel index 9, with note 39
    // above it; the velocity byte is left out.
    EXPECT_EQ(sent[0] & 0xFFFFu, 0x99u + 39u * 256u);
}

// ---- names on the main window ----

struct KeyNameCase {
    int octaveOption;  // 0 .. 4, shown as "1" .. "5"
    int tone;
    int key;
    const char* name;
};

void PrintTo(const KeyNameCase& c, std::ostream* os) { *os << c.name; }

class KeyNames : public KeyboardUse, public ::testing::WithParamInterface<KeyNameCase> {};

TEST_P(KeyNames, EachKeyIsNamedByTheNoteItPlaysNowAndItsComputerKey) {
    const KeyNameCase& c = GetParam();
    // Clicking the option, rather than calling setChecked, runs the same handlers a user's click
    // would.
    QTest::mouseClick(window->optOktave[c.octaveOption], Qt::LeftButton);
    window->scrlTone->setValue(c.tone);
    EXPECT_EQ(window->Command1[c.key]->accessibleName(), QString::fromLatin1(c.name));
}

// Worked case: option 4 adds 24 semitones to option 2, and tone 20 adds 20 more, so key 36 goes
// from F#5 (78) to 122, which is D9.
INSTANTIATE_TEST_SUITE_P(Keys, KeyNames,
                         ::testing::Values(KeyNameCase{2, 0, 10, "C4, key Q"}, KeyNameCase{2, 0, 0, "G2, key Z"},
                                           KeyNameCase{2, 0, 36, "F#5, key ="}, KeyNameCase{4, 0, 10, "C6, key Q"},
                                           KeyNameCase{0, 0, 0, "G0, key Z"}, KeyNameCase{2, 2, 10, "D4, key Q"},
                                           KeyNameCase{4, 20, 36, "D9, key ="}));

TEST_F(KeyboardUse, PadsAreNamedByTheirSoundAndTrigger) {
    EXPECT_EQ(window->cmdDrum[0]->accessibleName(), QStringLiteral("High-Mid Tom, key INSERT"));
    DrumPadTable pads = window->drumPads();
    // setDrumPads must rename the pads at once when a pad's sound changes.
    pads[0].soundIndex = 0;
    window->session().setDrumPads(pads);
    EXPECT_EQ(window->cmdDrum[0]->accessibleName(), QStringLiteral("Acoustic Bass Drum, key INSERT"));
    // With inputKind set, each pad's name shows its joystick trigger instead of its key.
    for (auto& pad : pads) pad.inputKind = true;
    window->session().setDrumPads(pads);
    EXPECT_EQ(window->cmdDrum[0]->accessibleName(), QStringLiteral("Acoustic Bass Drum, joystick AXES -Y"));
}

TEST_F(KeyboardUse, TrackButtonsNameTheirTrackAndMelody) {
    // Picking index 2 shows as Mel 3 on both of track 2's buttons, while track 1 keeps Mel 1.
    window->autoPlayer->cbRec2->setCurrentIndex(2);
    EXPECT_EQ(window->autoPlayer->chkAuto[2]->accessibleName(), QStringLiteral("Play track 2, Mel 3"));
    EXPECT_EQ(window->autoPlayer->chkAuto[3]->accessibleName(), QStringLiteral("Record track 2, Mel 3"));
    EXPECT_EQ(window->autoPlayer->chkAuto[0]->accessibleName(), QStringLiteral("Play track 1, Mel 1"));
}

TEST_F(KeyboardUse, PowerSwitchSaysItsState) {
    // The fixture left the power ON, so the first name says ON and one click changes it to OFF.
    EXPECT_EQ(window->chkStatus->accessibleName(), QStringLiteral("Power ON"));
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    EXPECT_EQ(window->chkStatus->accessibleName(), QStringLiteral("Power OFF"));
}

// A bar moved by the user shows what its value means at the handle, and says it to a screen reader.
TEST_F(KeyboardUse, BarsTellTheirValueWhileTheyMove) {
    const struct {
        QScrollBar* bar;
        QAbstractSlider::SliderAction action;
        const char* meaning;
    } cases[] = {
        {window->autoPlayer->scrTempo1, QAbstractSlider::SliderSingleStepAdd, "101 ms a step"},
        {window->scrlTone, QAbstractSlider::SliderPageStepAdd, "10 semitones up"},
        {window->scrlVelocity, QAbstractSlider::SliderSingleStepSub, "63 of 127"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        // triggerAction acts like a user moving the bar, which setValue would not, and only that
        // brings up the tooltip; each expected text depends on the bar's starting value and its
        // step together.
        c.bar->triggerAction(c.action);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QString::fromLatin1(c.meaning));
        EXPECT_EQ(c.bar->accessibleDescription(), QString::fromLatin1(c.meaning));
        // The tooltip is hidden before the next case, so QToolTip::isVisible really checks the
        // next bar.
        QToolTip::hideText();
    }
}

}  // namespace
