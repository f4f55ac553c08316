// SPDX-License-Identifier: GPL-3.0-or-later
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>

#include "app/toolkit/toolkit.h"
#include "app/windows/autoplayer.h"
#include "app/windows/waverecorder.h"
#include "recorder/melodyfile.h"
#include "recorder/takejournal.h"
#include "support/mainwindowfixture.h"

namespace {

using toolkit::backColor;
using toolkit::px;

// Fixture that starts the window before every test; tests that need a different disk state first
// either call start() again or reset the window and then start it.
class MainWindow : public MainWindowFixture {
protected:
    // Each test begins with a shown window, the power off and the port never opened.
    void SetUp() override { start(); }
};

TEST_F(MainWindow, StartsLaidOutWithThePowerOff) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vemo Piano And Drum  Ver. 1.0"));
    // 120 twips wider than the classic 7815, so that the keyboard shows whole.
    EXPECT_EQ(window->size(), QSize(px(7935), px(7275)));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "fixed size";
    EXPECT_EQ(backColor(window.get()), 0xFFC0C0u);

    // Expected left, top, width and height in twips; rectFromTwips turns them into the pixel
    // rectangle that geometry() is compared with.
    struct Place {
        QWidget* w;
        int l, t, width, height;
    };
    // White keys step 360 twips but are 375 wide, so neighbours overlap by 15 (Command1[21] sits
    // at 7560). Black keys, from Command1[22] on, start 90 twips lower and are 1215 tall.
    const Place places[] = {
        {window->Frame5, 0, 0, 7935, 2775},
        {window->cmdDrum[0], 148, 240, 1815, 615},
        {window->cmdDrum[15], 5548, 2040, 1815, 615},
        {window->scrVolDrum, 7560, 240, 255, 2415},
        {window->Command1[0], 0, 2770, 375, 2055},
        {window->Command1[21], 360 * 21, 2770, 375, 2055},
        {window->Command1[22], 230, 2860, 255, 1215},
        {window->Command1[36], 7425, 2860, 255, 1215},
        {window->Label1[0], 0, 4830, 375, 240},
        {window->Frame1, 1560, 5160, 2055, 615},
        {window->Frame4, 2400, 5760, 5535, 735},
        {window->Frame7, 0, 6480, 4815, 735},
        {window->Command2, 120, 255, 2175, 375},
        {window->Command3, 4920, 6600, 3015, 615},
    };
    for (const auto& p : places) {
        // The object name is printed so that a failing line says which widget is misplaced.
        EXPECT_EQ(p.w->geometry(), toolkit::rectFromTwips(p.l, p.t, p.width, p.height)) << p.w->objectName().toStdString();
    }
    // Black keys lie in front of the white keys they straddle.
    EXPECT_EQ(window->childAt(window->Command1[22]->geometry().center()), window->Command1[22]);

    // Power-off look: unchecked, "OFF" and blue. The power tests below check that ON shows green.
    EXPECT_EQ(window->chkStatus->text(), QStringLiteral("OFF"));
    EXPECT_FALSE(window->chkStatus->isChecked());
    EXPECT_EQ(backColor(window->chkStatus), 0x0000FFu);
    EXPECT_EQ(backColor(window->cmdDrum[0]), 0xC0FFFFu);
    EXPECT_EQ(backColor(window->Command1[0]), 0xFFFFFFu);
    EXPECT_EQ(backColor(window->Label1[0]), 0x00C000u);
    EXPECT_EQ(backColor(window->Label1[21]), 0x8080FFu);
    EXPECT_EQ(window->Label1[3]->text(), QStringLiteral("C"));
    // The title keeps "&&" so that Qt shows a literal ampersand instead of taking it as a
    // mnemonic; frameCaption gives the text the user sees.
    EXPECT_EQ(window->Frame4->title(), QStringLiteral("Auto Player && Recorder"));
    EXPECT_EQ(toolkit::frameCaption(window->Frame4->title()), QStringLiteral("Auto Player & Recorder"));
    EXPECT_EQ(window->Frame7->title(), QStringLiteral("WAVE Recorder  "));
    EXPECT_EQ(window->Command3->text(), QStringLiteral("EXIT PROGRAM"));
    EXPECT_EQ(window->scrVolDrum->maximum(), 127);
    EXPECT_TRUE(window->scrVolDrum->invertedAppearance()) << "127 at the top";
    // At start-up no timer runs, the wave and auto-player buttons are disabled and the port has
    // not been opened.
    EXPECT_FALSE(window->autoPlayer->tmrRec->isActive());
    EXPECT_FALSE(window->autoPlayer->tmrPlay1->isActive());
    EXPECT_FALSE(window->autoPlayer->tmrPlay2->isActive());
    EXPECT_FALSE(window->waveRecorder->TmrWav->isActive());
    for (QPushButton* b : window->waveRecorder->cmdWave) EXPECT_FALSE(b->isEnabled());
    for (QPushButton* b : window->autoPlayer->chkAuto) EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(port->opens, 0);
}

// Two rounds show that the program change goes out on every power-on, not only the first.
TEST_F(MainWindow, PowerOnSendsTheProgramEachTimeAndPowerOffClosesThePort) {
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(window->chkStatus, Qt::LeftButton);
        EXPECT_TRUE(window->state().powerOn);
        EXPECT_TRUE(port->isOpen);
        EXPECT_EQ(window->chkStatus->text(), QStringLiteral("ON"));
        EXPECT_EQ(backColor(window->chkStatus), 0x00FF00u);
        // The low byte is the status, 0xC0 (program change on channel 0), and the next byte,
        // program 0, is zero.
        EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{0x000000C0u}) << "program change on channel 0";

        QTest::mouseClick(window->chkStatus, Qt::LeftButton);
        EXPECT_FALSE(window->state().powerOn);
        EXPECT_FALSE(port->isOpen);
        EXPECT_EQ(window->chkStatus->text(), QStringLiteral("OFF"));
        EXPECT_EQ(backColor(window->chkStatus), 0x0000FFu);
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindow, FailedPowerOnShowsTheErrorAndStaysOff) {
    // Each open result the port reports is paired with the exact box text for it, spacing
    // included.
    const std::pair<uint32_t, const char*> cases[] = {
        {68, "There's No Midi Port / Souncard"}, {4, "Resource Has Been Used"}, {2, "Unsupported Midi Port "},
        {11, "Wrong Parameter!"}, {7, "Memory Cannot Be Allocated !"},
    };
    for (const auto& [code, text] : cases) {
        dialogs.shown.clear();
        port->openResult = code;
        QTest::mouseClick(window->chkStatus, Qt::LeftButton);
        EXPECT_FALSE(window->state().powerOn) << code;
        EXPECT_FALSE(window->chkStatus->isChecked());
        EXPECT_EQ(window->chkStatus->text(), QStringLiteral("OFF"));
        EXPECT_EQ(backColor(window->chkStatus), 0x0000FFu);
        // One box per click: putting the button back to OFF must not run the click handler a
        // second time.
        ASSERT_EQ(dialogs.shown.size(), 1u) << "the handler did not run again";
        EXPECT_EQ(dialogs.shown[0].text, QString::fromLatin1(text));
        EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR"));
    }
    // None of the five failed opens sent anything.
    EXPECT_TRUE(port->sent.empty()) << "no program change after a failed open";
    // The next attempt works.
    port->openResult = 0;
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    EXPECT_TRUE(window->state().powerOn);
}

TEST_F(MainWindow, FailedPowerOffStaysOn) {
    powerOn();
    // A failing close leaves the power on and shows the same text that open result 4 gives.
    port->closeResult = 4;
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    EXPECT_TRUE(window->state().powerOn);
    EXPECT_TRUE(window->chkStatus->isChecked());
    EXPECT_EQ(window->chkStatus->text(), QStringLiteral("ON"));
    EXPECT_EQ(backColor(window->chkStatus), 0x00FF00u);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Resource Has Been Used")});
    port->closeResult = 0;
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    EXPECT_FALSE(window->state().powerOn);
}

TEST_F(MainWindow, ExitButtonAndCloseBoxShutDownAndClosePort) {
    // Both ways of closing must end the same way: one ended signal, the port closed and the window
    // hidden. Calling start() on each pass gives a fresh window.
    for (bool byButton : {true, false}) {
        start();
        powerOn();
        QSignalSpy ended(window.get(), &frmpiano::ended);
        if (byButton) {
            QTest::mouseClick(window->Command3, Qt::LeftButton);
        } else {
            window->close();  // the window's close box
        }
        EXPECT_EQ(ended.count(), 1);
        EXPECT_FALSE(port->isOpen) << (byButton ? "EXIT PROGRAM" : "close box");
        EXPECT_FALSE(window->isVisible());
    }
}

// With the power already off, exit still closes the port once but reports nothing.
TEST_F(MainWindow, ExitWithThePowerOffShowsNoMessage) {
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(port->closes, 1);
}

// EXIT PROGRAM and the close box while a track records: the take is stored
// in the selected slot as power OFF stores it, and nothing is asked.
TEST_F(MainWindow, ExitButtonAndCloseBoxStoreARunningTake) {
    // The slot file is removed first, so the read below only succeeds if closing wrote the take.
    // Selector index 2 of track 1 maps to AutoRec2.
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "EXIT PROGRAM" : "close box");
        const QString slotFile = folders.melodyFile(QStringLiteral("AutoRec2"));
        QFile::remove(slotFile);
        start();
        powerOn();
        window->autoPlayer->cbRec1->setCurrentIndex(2);
        QTest::mouseClick(window->autoPlayer->chkAuto[1], Qt::LeftButton);  // record track 1
        ASSERT_TRUE(window->session().tracks().isRecording(1));
        // Q plays one key while track 1 records, giving the single note-on counted below.
        QTest::keyClick(window.get(), Qt::Key_Q);
        dialogs.shown.clear();
        QSignalSpy ended(window.get(), &frmpiano::ended);
        if (byButton) {
            QTest::mouseClick(window->Command3, Qt::LeftButton);
        } else {
            window->close();
        }
        EXPECT_EQ(ended.count(), 1);
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
        QString why;
        const auto melody = MyRec::readMelodyFile(slotFile, &why);
        ASSERT_TRUE(melody.has_value()) << why.toStdString();
        int noteOns = 0;
        // The low byte of each event is its status, and 0x92 is a note-on on channel 2, the
        // channel track 1's take uses here. The take also opens with that channel's program
        // change, 0xC2.
        for (MyRec::MelodyEvent e : melody->events) noteOns += (e & 0xFF) == 0x92;
        EXPECT_EQ(noteOns, 1) << "the key played";
        EXPECT_EQ(melody->events.front() & 0xFF, 0xC2);
        EXPECT_FALSE(QFile::exists(MyRec::takeJournalPath(folders.melodyFolder())));
    }
}

// A take cut off at the last run (its journal still there): at start-up it
// is in its slot and can be played, and one box, once the window shows, says
// which slot holds it.
TEST_F(MainWindow, ATakeCutOffAtTheLastRunIsInItsSlotAndTheBoxNamesIt) {
    // The window is dropped first so that the journal exists before start() looks for it.
    window.reset();
    {
        // The header names slot index 4 of track 2, which the texts show one-based as Mel 5 and
        // which is stored as AutoRec24.
        MyRec::JournalHeader header;
        header.track = 2;
        header.slot = 4;
        header.pianoVel = 90;
        header.drumVel = 80;
        MyRec::TakeJournal journal;
        ASSERT_TRUE(journal.open(MyRec::takeJournalPath(folders.melodyFolder()), header));
        // Events pack the status in the low byte and the first data byte above it: a program
        // change to 3 on channel 4, then a note-on of note 64 on channel 4.
        journal.appendEvent(0xC4 + 3 * 256);
        journal.appendEvent(0x94 + 64 * 256 + 2 * 65536);
    }
    // Start-up itself shows no box; the message waits for offerKeptTake. By the time that box
    // shows, the slot file is written and the journal removed.
    start();
    EXPECT_TRUE(dialogs.shown.empty());
    window->offerKeptTake();  // as the program does once its window shows
    ASSERT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("The Recording Interrupted When The Program Last Ended Was Saved In Track 2, Mel 5.")});
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_TRUE(QFile::exists(folders.melodyFile(QStringLiteral("AutoRec24"))));
    EXPECT_FALSE(QFile::exists(MyRec::takeJournalPath(folders.melodyFolder())));

    powerOn();
    window->autoPlayer->cbRec2->setCurrentIndex(4);
    // Drains the power-on program change, so only what playback sends is compared.
    takeSent();
    QTest::mouseClick(window->autoPlayer->chkAuto[2], Qt::LeftButton);  // play track 2
    EXPECT_TRUE(window->session().tracks().isPlaying(2));
    // Playing the restored slot sends the journal's first event unchanged.
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{0xC4u + 3 * 256u}) << "the take's program change";
}

}  // namespace
