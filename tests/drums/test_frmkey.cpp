// SPDX-License-Identifier: GPL-3.0-or-later
// "Drum Key Setting" on the offscreen platform, opened over a window that
// stands in for the main window: its 16 pads show the captions, it strikes
// them through the MIDI output, and it writes the settings file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "drums/drumpads.h"
#include "app/toolkit/toolkit.h"
#include "core/session.h"
#include "app/windows/frmkey.h"
#include "support/recordingport.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"

namespace {

// Packs a note-on as a MIDI short message, with the status byte lowest, then the note, then the
// velocity. For example, noteOn(9, 38, 100) gives 0x99 + 0x2600 + 0x640000 = 0x642699.
MidiShortMessage noteOn(int channel, int note, int velocity) {
    return 0x90u + channel + note * 256u + velocity * 65536u;
}

// Builds a caption in the form the pads are expected to show: the sound name, a line feed then a
// carriage return, and the trigger in parentheses. For example, "Cowbell" and "INSERT" give
// "Cowbell\n\r(INSERT)".
QString caption(const QString& sound, const QString& trigger) {
    return sound + QChar(10) + QChar(13) + QLatin1Char('(') + trigger + QLatin1Char(')');
}

class DrumKeyWindow : public ::testing::Test {
protected:
    // The main window must be shown and exposed before any frmkey opens over it.
    void SetUp() override {
        session.load();
        for (int i = 0; i < kDrumPadCount; ++i) pads[i] = new QPushButton(&mainWindow);
        // The main window shows the pads' captions whenever the session gives new ones.
        QObject::connect(&session, &Session::drumPadsChanged, &mainWindow, [this] {
            ++captionFills;
            for (int i = 0; i < kDrumPadCount; ++i) pads[i]->setText(session.drumCaptionOf(i));
        });
        mainWindow.resize(600, 400);
        mainWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
        // The velocity is set before power goes on, so every note-on a test expects carries
        // velocity 100.
        session.setDrumVelocity(100);
        // The next lines dereference port, so the session must have called the port factory by the
        // time power is on.
        session.powerClicked();
        ASSERT_TRUE(session.powerOn());
        port->sent.clear();  // the program change of power ON
    }

    void TearDown() override {
        // window is a QPointer, so if the window is already gone this deletes nullptr, which does
        // nothing.
        delete window.data();
    }

    // What the main window's FillDrumCaption does: the captions show, the file is written.
    void FillDrumCaption() { session.fillDrumCaptions(); }

    // A strike of pad i by its key.
    void strike(int i) {
        session.keyDown(drumPads[i].keyCode);
        session.keyUp(drumPads[i].keyCode);
    }

    void open() {
        window = new frmkey(&mainWindow, session);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    }

    // The window has gone (it deletes itself once closed).
    bool closed() {
        // Closing only schedules the deletion. Sending the posted DeferredDelete events runs it
        // now, so the QPointer reads null without waiting for another pass of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

    // The trigger name a user sees in row `row` of the window.
    QString shownTrigger(int row) const {
        const QLabel* keyLabel = window->lblKeyName[row];
        // Takes whatever label lies on top at the centre of the row's key label, so the test reads
        // what is drawn there rather than that label's own text. It gives an empty string if no
        // label is found at that point.
        const QPoint atFrame1 = keyLabel->mapTo(window->Frame1, keyLabel->rect().center());
        const auto* top = qobject_cast<const QLabel*>(window->Frame1->childAt(atFrame1));
        return top ? top->text() : QString();
    }

    // Settings file lines, as a user finds them on disk.
    QStringList settingsLines() const {
        QFile f(folders.file(QStringLiteral("Vemo.cfg")));
        // A missing or unreadable file gives an empty list, so the contains() checks fail instead
        // of the test stopping.
        if (!f.open(QIODevice::ReadOnly)) return {};
        // The optional carriage return in the pattern accepts both CRLF and LF line ends.
        return QString::fromLatin1(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    }

    void click(QAbstractButton* b, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(b, button); }

    std::vector<MidiShortMessage> takeSent() {
        std::vector<MidiShortMessage> out;
        // The swap leaves port->sent empty, so each call returns only what was sent since the
        // previous call.
        out.swap(port->sent);
        return out;
    }

    // Declaration order matters here. folders, dialogs and port are built before session, which
    // uses them in its constructor, and drumPads and names bind to the session only after it
    // exists.
    TestFolders folders;
    ScriptedDialogs dialogs;
    RecordingPort* port = nullptr;
    // The factory hands the port to the session and keeps a raw pointer to it in port, which stays
    // null until the session asks for a port.
    Session session{folders.paths(), dialogs, [this](const MidiOutChoice&) {
                        auto p = std::make_unique<RecordingPort>();
                        port = p.get();
                        return p;
                    }};
    DrumPadTable& drumPads = session.drumPads();
    const DrumSoundNames& names = session.drumSoundNames();
    QWidget mainWindow;
    // These stay null until SetUp creates the buttons as children of mainWindow.
    std::array<QPushButton*, kDrumPadCount> pads{};
    QPointer<frmkey> window;
    // Counts drumPadsChanged emissions, which tells the tests whether closing the window refreshed
    // the captions.
    int captionFills = 0;
};

// One parameter set: the pads' inputKind before opening, the text of the option expected to be
// checked, and the triggers expected in rows 0 and 15.
struct OpenCase {
    const char* name;
    bool joystickCaptions;
    const char* selected;
    const char* firstRow;
    const char* lastRow;
};

// Lets gtest print each case by its name.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class DrumKeyWindowOpens : public DrumKeyWindow, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(DrumKeyWindowOpens, WithTheOptionAndTriggerNamesOfThePadCaptions) {
    const OpenCase& c = GetParam();
    // The inputKind set on every pad before the captions are filled decides which option the
    // window checks when it opens.
    for (DrumPad& p : drumPads) p.inputKind = c.joystickCaptions;
    FillDrumCaption();
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Drum Key Setting"));
    EXPECT_TRUE(window->optInput[c.joystickCaptions ? 1 : 0]->isChecked());
    EXPECT_FALSE(window->optInput[c.joystickCaptions ? 0 : 1]->isChecked());
    EXPECT_EQ(window->optInput[c.joystickCaptions ? 1 : 0]->text(), QString::fromLatin1(c.selected));
    EXPECT_EQ(shownTrigger(0), QString::fromLatin1(c.firstRow));
    EXPECT_EQ(shownTrigger(15), QString::fromLatin1(c.lastRow));
}

// The third argument names each instantiation after the case's name field.
INSTANTIATE_TEST_SUITE_P(Frmkey, DrumKeyWindowOpens,
                         ::testing::Values(OpenCase{"KeyCaptions", false, "Keyboard", "INSERT", "NUM 9"},
                                           OpenCase{"JoystickCaptions", true, "Joystick 1", "AXES -Y", "BUTTON 12"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrumKeyWindow, JoystickOptionThenCancelLeavesThePadsAndCaptions) {
    FillDrumCaption();
    // Removing the file first lets the last check show that Cancel wrote nothing.
    QFile::remove(folders.file(QStringLiteral("Vemo.cfg")));
    open();
    click(window->optInput[1]);
    EXPECT_TRUE(window->optInput[1]->isChecked());
    EXPECT_EQ(shownTrigger(0), QStringLiteral("AXES -Y"));
    click(window->optInput[0]);
    EXPECT_EQ(shownTrigger(0), QStringLiteral("INSERT"));
    // The option is left on Joystick before Cancel, so the checks below show that the unsaved
    // choice reaches neither the pads nor the captions. captionFills stays at the 1 from
    // FillDrumCaption.
    click(window->optInput[1]);

    click(window->cmdAct[2]);
    EXPECT_TRUE(closed());
    EXPECT_EQ(pads[0]->text(), caption(QStringLiteral("High-Mid Tom"), QStringLiteral("INSERT")));
    EXPECT_EQ(pads[15]->text(), caption(QStringLiteral("Low Wood Block"), QStringLiteral("NUM 9")));
    for (const DrumPad& p : drumPads) EXPECT_FALSE(p.inputKind);
    EXPECT_EQ(captionFills, 1);
    EXPECT_FALSE(QFile::exists(folders.file(QStringLiteral("Vemo.cfg"))));
}

TEST_F(DrumKeyWindow, EveryListHoldsTheSoundsOnceAndShowsItsPadsSound) {
    // Two pads get sounds other than their defaults, so the opened lists can be seen to follow the
    // table and Default can be seen to replace them.
    drumPads[5].soundIndex = 30;
    drumPads[15].soundIndex = 0;
    open();
    auto expectLists = [&](const char* when) {
        for (int i = 0; i < kDrumPadCount; ++i) {
            const QComboBox* list = window->cbDrumSnd[i];
            ASSERT_EQ(list->count(), kDrumSoundCount) << when << ", list " << i;
            EXPECT_FALSE(list->isEditable());
            for (int k = 0; k < kDrumSoundCount; ++k) EXPECT_EQ(list->itemText(k), names[k]) << when;
            EXPECT_EQ(list->currentIndex(), drumPads[i].soundIndex) << when << ", list " << i;
        }
    };
    expectLists("opened");
    EXPECT_EQ(window->cbDrumSnd[5]->currentText(), QStringLiteral("High Timbale"));
    EXPECT_EQ(window->cbDrumSnd[15]->currentText(), QStringLiteral("Acoustic Bass Drum"));

    // Default writes the default sounds into the pad table as well as the lists, which is why
    // expectLists, comparing against the table, still holds. Pressing it three times gives the
    // same result as once.
    for (int n = 0; n < 3; ++n) click(window->cmdAct[0]);
    expectLists("after Default three times");
    EXPECT_EQ(window->cbDrumSnd[5]->currentText(), QStringLiteral("Crash Cymbal 2"));
    EXPECT_EQ(window->cbDrumSnd[15]->currentText(), QStringLiteral("Low Wood Block"));
}

struct SoundTestCase {
    const char* name;
    Qt::MouseButton button;
    bool powerOn;
};

void PrintTo(const SoundTestCase& c, std::ostream* os) { *os << c.name; }

class DrumKeySoundTest : public DrumKeyWindow, public ::testing::WithParamInterface<SoundTestCase> {};

TEST_P(DrumKeySoundTest, SendsTheSelectedSoundOnTheDrumChannelAndChangesNoPad) {
    const SoundTestCase& c = GetParam();
    // Power is on after SetUp, so this click turns it off. The port made at power-on remains and
    // records the send it refuses.
    if (!c.powerOn) {
        session.powerClicked();
        ASSERT_FALSE(session.powerOn());
    }
    open();
    window->cbDrumSnd[3]->setFocus();
    for (int n = 0; n < 5; ++n) QTest::keyClick(window->cbDrumSnd[3], Qt::Key_Up);  // from "High Floor Tom"
    ASSERT_EQ(window->cbDrumSnd[3]->currentText(), QStringLiteral("Acoustic Snare"));
    // Press and release are sent separately with the case's button, so a right click is checked to
    // play the sound too.
    QTest::mousePress(window->cmdSndTest[3], c.button);
    QTest::mouseRelease(window->cmdSndTest[3], c.button);

    // Channel 9 and velocity 100 come from SetUp. Note 38 is what the test expects for "Acoustic
    // Snare".
    const std::vector<MidiShortMessage> expected{noteOn(9, 38, 100)};
    if (c.powerOn) {
        EXPECT_EQ(takeSent(), expected);
        EXPECT_TRUE(dialogs.shown.empty());
    } else {
        EXPECT_EQ(port->refused, expected);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Midi Note Send Error, Please Check Power!!")});
    }
    EXPECT_EQ(drumPads[3].soundIndex, 8);  // until "&Save Setting"
    EXPECT_TRUE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Frmkey, DrumKeySoundTest,
                         ::testing::Values(SoundTestCase{"LeftButton", Qt::LeftButton, true},
                                           SoundTestCase{"RightButton", Qt::RightButton, true},
                                           SoundTestCase{"PowerOffReportsTheFailedSend", Qt::LeftButton, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrumKeyWindow, SaveSettingGivesTheCaptionAndWritesTheSettingsFile) {
    FillDrumCaption();
    open();
    window->cbDrumSnd[0]->setFocus();
    // The list is not editable, so the typed letters select the first item whose text begins with
    // them.
    QTest::keyClicks(window->cbDrumSnd[0], QStringLiteral("Cowb"));
    ASSERT_EQ(window->cbDrumSnd[0]->currentText(), QStringLiteral("Cowbell"));
    click(window->cmdAct[1]);

    EXPECT_TRUE(closed());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(drumPads[0].soundIndex, 21);
    EXPECT_EQ(pads[0]->text(), caption(QStringLiteral("Cowbell"), QStringLiteral("INSERT")));
    EXPECT_EQ(pads[1]->text(), caption(QStringLiteral("Crash Cymbal 1"), QStringLiteral("DELETE")));
    const QStringList lines = settingsLines();
    // Joining the lines into the failure message shows the file's contents when the key is
    // missing.
    EXPECT_TRUE(lines.contains(QStringLiteral("Key 0=21"))) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Key Type=0")));
    // A strike after saving checks that the newly saved sound is the one that plays.
    strike(0);
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(9, 56, 100)});
}

TEST_F(DrumKeyWindow, SaveSettingWithJoystickGivesEveryPadJoystickCaptions) {
    FillDrumCaption();
    open();
    click(window->optInput[1]);
    click(window->cmdAct[1]);
    EXPECT_TRUE(closed());
    for (const DrumPad& p : drumPads) EXPECT_TRUE(p.inputKind);
    EXPECT_EQ(pads[0]->text(), caption(QStringLiteral("High-Mid Tom"), QStringLiteral("AXES -Y")));
    EXPECT_EQ(pads[15]->text(), caption(QStringLiteral("Low Wood Block"), QStringLiteral("BUTTON 12")));
    // "Key Type" holds the saved input kind: 0 for the keyboard in the test above, -1 here for the
    // joystick.
    EXPECT_TRUE(settingsLines().contains(QStringLiteral("Key Type=-1")));
}

TEST_F(DrumKeyWindow, DefaultThenCancelPlaysTheDefaultSoundUnderTheOldCaption) {
    drumPads[0].soundIndex = 21;  // "Cowbell"
    for (DrumPad& p : drumPads) p.inputKind = true;
    FillDrumCaption();
    open();
    click(window->cmdAct[0]);
    EXPECT_EQ(window->cbDrumSnd[0]->currentText(), QStringLiteral("High-Mid Tom"));
    EXPECT_TRUE(window->optInput[1]->isChecked());  // the option stays
    // After Default then Cancel, the pad table keeps the default sound, so note 48 is struck. The
    // caption is not refreshed and still shows Cowbell with a joystick trigger, every pad's
    // inputKind reads false, and the file keeps the old value.
    click(window->cmdAct[2]);
    EXPECT_TRUE(closed());

    strike(0);
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(9, 48, 100)});
    EXPECT_EQ(pads[0]->text(), caption(QStringLiteral("Cowbell"), QStringLiteral("AXES -Y")));
    EXPECT_FALSE(drumPads[0].inputKind);
    EXPECT_EQ(captionFills, 1);
    EXPECT_TRUE(settingsLines().contains(QStringLiteral("Key 0=21")));  // until the next save
}

enum class CloseBy { Cancel, Save, CloseBox };

struct CloseCase {
    const char* name;
    CloseBy by;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class DrumKeyWindowCloses : public DrumKeyWindow, public ::testing::WithParamInterface<CloseCase> {};

// Runs once for each way of closing. Only Save should refill the captions, which the last check
// tests.
TEST_P(DrumKeyWindowCloses, MainWindowIsDisabledWhileOpenAndEnabledAfter) {
    EXPECT_TRUE(mainWindow.isEnabled());
    open();
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->cmdAct[1]->isEnabled());
    // 16 rows of whole 315-twip lists, 330 apart: 15 × 90 twips taller than the classic 5220.
    EXPECT_EQ(window->size(), QSize(toolkit::px(5310), toolkit::px(5220 + 15 * 90)));
    // The main window's pads cannot be clicked meanwhile.
    QSignalSpy padClicks(pads[0], &QPushButton::clicked);
    // The main window is disabled while frmkey is open, so clicking its pad emits no clicked
    // signal.
    click(pads[0]);
    EXPECT_EQ(padClicks.count(), 0);

    switch (GetParam().by) {
        case CloseBy::Cancel: click(window->cmdAct[2]); break;
        case CloseBy::Save: click(window->cmdAct[1]); break;
        // close() stands for the title bar's close box and goes through neither button.
        case CloseBy::CloseBox: window->close(); break;
    }
    EXPECT_TRUE(closed());
    EXPECT_TRUE(mainWindow.isEnabled());
    click(pads[0]);
    EXPECT_EQ(padClicks.count(), 1);
    // Nothing in this test calls FillDrumCaption, so any fill here comes from closing the window.
    EXPECT_EQ(captionFills, GetParam().by == CloseBy::Save ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Frmkey, DrumKeyWindowCloses,
                         ::testing::Values(CloseCase{"Cancel", CloseBy::Cancel}, CloseCase{"SaveSetting", CloseBy::Save},
                                           CloseCase{"CloseBox", CloseBy::CloseBox}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrumKeyWindow, GoesWithTheMainWindow) {
    open();
    // host is a second parent with no link to mainWindow; the window is expected to go when its
    // parent is deleted.
    auto* host = new QWidget;
    // The fixture's window is closed and its deletion flushed first, so window can be reused for
    // the new one.
    window->close();
    ASSERT_TRUE(closed());
    window = new frmkey(host, session);
    window->show();
    delete host;
    // Deleting a parent widget deletes its children, which sets the QPointer to null.
    EXPECT_TRUE(window.isNull());
}

}  // namespace
