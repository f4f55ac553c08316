// SPDX-License-Identifier: GPL-3.0-or-later
// The pop-up menu's export, import and render: the real window, its dialogs
// answered by the test, the files on disk and what the slot plays.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QProgressDialog>

#include "../wave/wavefiles.h"
#include "app/windows/autoplayer.h"
#include "app/windows/melodymenus.h"
#include "core/melodyexchange.h"
#include "recorder/melodyfile.h"
#include "recorder/smf.h"
#include "support/exchangefiles.h"
#include "support/mainwindowfixture.h"

namespace {

using namespace testfiles;

// Each test calls start() itself, so slot files written before that call are already on disk when
// the window starts.
class ExchangeMenu : public MainWindowFixture {
  protected:
    // Track is 1 or 2 and slot counts from 0, so slotFile(1, 2) is the file behind the item "Track
    // 1: Mel 3".
    QString slotFile(int track, int slot) const {
        return MyRec::melodyFilePath(folders.melodyFolder(), track, slot);
    }
    // A path inside the test's own folder.
    QString scratch(const QString& name) const { return folders.file(name); }

    // The submenu as it shows when opened.
    QList<QAction*> itemsOf(QMenu* menu) {
        // Emitting aboutToShow lets the menu set up its items as it would when opened; separators
        // are dropped, so indices count only real items.
        emit menu->aboutToShow();
        QList<QAction*> items;
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator()) items << a;
        }
        return items;
    }
    QAction* item(QMenu* menu, const QString& text) {
        for (QAction* a : itemsOf(menu)) {
            if (a->text() == text) return a;
        }
        // ADD_FAILURE marks the test failed but returns to the caller, which then gets null.
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }
    // A click on the item: its work starts once the menu has closed.
    void pick(QMenu* menu, const QString& text) {
        QAction* a = item(menu, text);
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->isEnabled()) << text.toStdString();
        // trigger() acts like a click, and the 20 ms wait processes events so the queued work runs
        // and consumes the answers set up beforehand.
        a->trigger();
        QTest::qWait(20);
    }
    void waitWhileRendering(int ms) {
        // Polls every 20 ms until rendering ends or about ms milliseconds pass; 30000 allows at
        // most 1500 polls.
        for (int i = 0; i < ms / 20 && window->melodyMenus->rendering(); ++i) QTest::qWait(20);
    }
};

TEST_F(ExchangeMenu, TheThreeItemsFollowTheMenusOwnItemsInOrder) {
    start();
    QStringList texts;
    // Separators become "-", so the grouping is checked along with the order.
    for (QAction* a : window->mnuPop->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("Set Drum Keys"), QStringLiteral("Shortcut Key"),
                           QStringLiteral("-"), QStringLiteral("About &Me"), QStringLiteral("MIDI Ports"),
                           QStringLiteral("Sound Settings…"), QStringLiteral("Melody View…"),
                           QStringLiteral("-"), QStringLiteral("Export Melody…"),
                           QStringLiteral("Import Melody…"), QStringLiteral("Render Melody To Wave…"),
                           QStringLiteral("-"), QStringLiteral("Undo Last Take"), QStringLiteral("Redo")}));
}

TEST_F(ExchangeMenu, EachItemListsTheTenSlotsAndOffersOnlyFilledOnesWhereAMelodyIsNeeded) {
    // Slots (1, 2) and (2, 0) are filled, which are the items "Track 1: Mel 3" and "Track 2: Mel
    // 1".
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 2), shortMelody()));
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(2, 0), shortMelody()));
    start();
    QStringList all;
    for (int t = 1; t <= 2; ++t) {
        for (int s = 1; s <= 5; ++s) all << QStringLiteral("Track %1: Mel %2").arg(t).arg(s);
    }
    // Export and render need a filled slot, while import may target any slot.
    const struct {
        QMenu* menu;
        bool onlyFilled;
    } cases[] = {{window->melodyMenus->mnuExport, true},
                 {window->melodyMenus->mnuImport, false},
                 {window->melodyMenus->mnuRender, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu->title().toStdString());
        const QList<QAction*> items = itemsOf(c.menu);
        // At least 10 items, because the render menu has one more, for both tracks.
        ASSERT_GE(items.size(), 10);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(items[i]->text(), all[i]);
            const bool filled =
                all[i] == QStringLiteral("Track 1: Mel 3") || all[i] == QStringLiteral("Track 2: Mel 1");
            EXPECT_EQ(items[i]->isEnabled(), filled || !c.onlyFilled) << all[i].toStdString();
        }
    }
    // Both tracks together: the slots the selectors show, offered while both hold a melody.
    EXPECT_EQ(itemsOf(window->melodyMenus->mnuRender).last()->text(),
              QStringLiteral("Both tracks (Track 1: Mel 1 + Track 2: Mel 1)"));
    // Both selectors start at their first slot and track 1's Mel 1 is empty, so the item is
    // disabled; setting cbRec1 to index 2 points it at the filled Mel 3 and enables the item.
    EXPECT_FALSE(itemsOf(window->melodyMenus->mnuRender).last()->isEnabled());
    window->autoPlayer->cbRec1->setCurrentIndex(2);
    EXPECT_EQ(itemsOf(window->melodyMenus->mnuRender).last()->text(),
              QStringLiteral("Both tracks (Track 1: Mel 3 + Track 2: Mel 1)"));
    EXPECT_TRUE(itemsOf(window->melodyMenus->mnuRender).last()->isEnabled());
}

TEST_F(ExchangeMenu, ExportWritesTheSlotAtItsTempoAndAsksBeforeReplacingAFile) {
    const MyRec::Melody m = shortMelody();
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 2), m));
    start();
    const QString target = scratch(QStringLiteral("song.mid"));
    ASSERT_TRUE(writeBytes(target, "old"));

    // The file exists: No asks for another name, which is cancelled.
    dialogs.answerSave(target);
    // The answers are queued before the pick: first the path the save dialog returns, then No to
    // the replace question.
    dialogs.answer(MsgResult::No);
    pick(window->melodyMenus->mnuExport, QStringLiteral("Track 1: Mel 3"));
    // After No the old bytes are still there, and the replace question was the only box shown.
    EXPECT_EQ(readBytes(target), QByteArray("old"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("song.mid already exists.\nDo you want to replace it?"));
    EXPECT_TRUE(dialogs.saveFilters.last().contains(QStringLiteral("*.mid")));
    // The suggested file name ends in "Track 1 Mel 3.mid", the item text without its colon.
    EXPECT_TRUE(dialogs.saveSuggestions.first().endsWith(QStringLiteral("/Track 1 Mel 3.mid")));

    // Yes replaces it; a name without an extension gets ".mid".
    dialogs.shown.clear();
    const QString bare = scratch(QStringLiteral("tune"));
    dialogs.answerSave(bare);
    pick(window->melodyMenus->mnuExport, QStringLiteral("Track 1: Mel 3"));
    // Here only one box appears, the report with the note count and the length.
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("Track 1, Mel 3 was exported to tune.mid (2 notes, 0.6 s)."));
    QString why;
    // The written file is parsed back with melodyFromSmf and its note triples are compared with
    // the original's; why receives the reason if parsing fails.
    const auto back = MyRec::melodyFromSmf(readBytes(bare + QStringLiteral(".mid")), 1, 1, 1, &why);
    ASSERT_TRUE(back) << why.toStdString();
    EXPECT_EQ(triples(back->melody), triples(m));
}

TEST_F(ExchangeMenu, ImportAsksBeforeReplacingAFilledSlotAndTheSlotPlaysAtOnce) {
    const MyRec::Melody old = shortMelody();
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 0), old));
    start();
    const QString song = scratch(QStringLiteral("song.mid"));
    ASSERT_TRUE(writeBytes(song, handMadeSmf()));
    const QByteArray before = readBytes(slotFile(1, 0));

    // The open dialog returns the song's path, and the replace question gets No.
    dialogs.answerOpen(song);
    dialogs.answer(MsgResult::No);
    pick(window->melodyMenus->mnuImport, QStringLiteral("Track 1: Mel 1"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("Track 1, Mel 1 holds a melody.\nDo you want to replace it with song.mid?"));
    EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(readBytes(slotFile(1, 0)), before);
    // The engine's copy of the slot is unchanged as well as the file.
    EXPECT_EQ(window->session().tracks().engine().track1Melodies[0], old);

    dialogs.shown.clear();
    dialogs.answerOpen(song);
    dialogs.answer(MsgResult::Yes);
    pick(window->melodyMenus->mnuImport, QStringLiteral("Track 1: Mel 1"));
    // With Yes, two boxes appear: the replace question, then the report.
    ASSERT_EQ(dialogs.shown.size(), 2u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(
        dialogs.shown[1].text.startsWith(QStringLiteral("Track 1, Mel 1 now holds song.mid (2 notes")))
        << dialogs.shown[1].text.toStdString();
    EXPECT_NE(readBytes(slotFile(1, 0)), before);

    // Played at once: E4 on track 1's channel 200 ms after the start.
    powerOn();
    takeSent();
    // Clicking the first track button starts track 1's player.
    QTest::mouseClick(window->autoPlayer->chkAuto[0], Qt::LeftButton);
    ASSERT_TRUE(window->session().tracks().isPlaying(1));
    bool heard = false;
    // Polls for about a second, 100 times 10 ms, comparing the low 16 bits of each message sent
    // with 0x4092.
    for (int i = 0; i < 100 && !heard; ++i) {
        QTest::qWait(10);
        for (MidiShortMessage m : takeSent()) heard = heard || (m & 0xFFFF) == 0x4092u;
    }
    EXPECT_TRUE(heard) << "the imported note never played";
}

// The player would walk the old melody's events: a track playing the slot
// stops, its button comes up, and the next play starts the new melody.
TEST_F(ExchangeMenu, AnImportIntoTheSlotThatPlaysStopsItsPlayer) {
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 0), shortMelody()));
    start();
    powerOn();
    QTest::mouseClick(window->autoPlayer->chkAuto[0], Qt::LeftButton);
    ASSERT_TRUE(window->session().tracks().isPlaying(1));
    const QString song = scratch(QStringLiteral("song.mid"));
    ASSERT_TRUE(writeBytes(song, handMadeSmf()));
    dialogs.answerOpen(song);
    dialogs.answer(MsgResult::Yes);
    pick(window->melodyMenus->mnuImport, QStringLiteral("Track 1: Mel 1"));
    // Importing into the slot that is playing stops track 1 and raises its button; the slot now
    // holds the imported melody, with the triple {0x92, 64, 2} among its events.
    EXPECT_FALSE(window->session().tracks().isPlaying(1));
    EXPECT_FALSE(window->autoPlayer->chkAuto[0]->isChecked());
    EXPECT_TRUE(triples(window->session().tracks().engine().track1Melodies[0]).count({0x92, 64, 2}));
}

TEST_F(ExchangeMenu, AnImportThatFailsSaysWhyAndLeavesTheSlot) {
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(2, 1), shortMelody()));
    start();
    const QByteArray before = readBytes(slotFile(2, 1));
    const QString broken = scratch(QStringLiteral("broken.mid"));
    // A file that cannot be read as a melody.
    ASSERT_TRUE(writeBytes(broken, "MThd\0\0\0\6"));
    dialogs.answerOpen(broken);
    dialogs.answer(MsgResult::Yes);
    pick(window->melodyMenus->mnuImport, QStringLiteral("Track 2: Mel 2"));
    // Two boxes: the replace question, then an "ERROR!" box naming the file; the slot's file and
    // the engine's copy stay as they were.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].title, QStringLiteral("ERROR!"));
    EXPECT_TRUE(dialogs.shown[1].text.contains(QStringLiteral("broken.mid")))
        << dialogs.shown[1].text.toStdString();
    EXPECT_EQ(readBytes(slotFile(2, 1)), before);
    EXPECT_EQ(window->session().tracks().engine().track2Melodies[1], shortMelody());
}

TEST_F(ExchangeMenu, ARenderEndsInAWaveFileAndAMessage) {
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 0), shortMelody()));
    start();
    const QString target = scratch(QStringLiteral("song.wav"));
    dialogs.answerSave(target);
    pick(window->melodyMenus->mnuRender, QStringLiteral("Track 1: Mel 1"));
    // The short melody gets up to 30 s to finish rendering.
    waitWhileRendering(30000);
    ASSERT_FALSE(window->melodyMenus->rendering());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Track 1, Mel 1 was rendered to song.wav (")))
        << dialogs.shown[0].text.toStdString();
    const WaveFile w = readWave(target);
    ASSERT_TRUE(w.ok);
    // Dividing by 2 counts frames of two samples, and there must be at least 44100 × 6 / 10 =
    // 26460 of them, 0.6 s.
    EXPECT_GE(w.samples.size() / 2, 44100u * 6 / 10);
}

// A place that cannot take the file is told before any work starts: one box
// with the path and the reason, no render running, no file.
TEST_F(ExchangeMenu, AnUnwritablePlaceIsToldOnceBeforeTheRenderOrExportStarts) {
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 0), shortMelody()));
    // A plain file used as a folder makes any path under it unwritable.
    const QString plainFile = scratch(QStringLiteral("a file"));
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    start();
    // The expected reasons are the system's error texts for a path through a plain file and for a
    // missing folder.
    const struct {
        QMenu* menu;
        QString target;
        const char* why;
    } cases[] = {
        {window->melodyMenus->mnuRender, plainFile + QStringLiteral("/song.wav"), "Not a directory"},
        {window->melodyMenus->mnuRender, scratch(QStringLiteral("missing/song.wav")), "No such file or directory"},
        {window->melodyMenus->mnuExport, plainFile + QStringLiteral("/song.mid"), "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        dialogs.shown.clear();
        dialogs.answerSave(c.target);
        pick(c.menu, QStringLiteral("Track 1: Mel 1"));
        EXPECT_FALSE(window->melodyMenus->rendering());
        // renderProgress is empty when no render started.
        EXPECT_FALSE(window->melodyMenus->renderProgress);
        ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        const QString text = dialogs.shown[0].text;
        EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR!"));
        EXPECT_TRUE(text.startsWith(QStringLiteral("cannot write ") + c.target + QStringLiteral(": ")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.why))) << text.toStdString();
        // The path must appear exactly once in the message.
        EXPECT_EQ(text.count(c.target), 1) << text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.target));
    }
}

// A long render shows its progress and stays out of the way; Cancel stops it
// and leaves nothing behind.
TEST_F(ExchangeMenu, ALongRenderShowsProgressAndCancelLeavesNoFile) {
    // One note held for most of an hour.
    ASSERT_TRUE(MyRec::writeMelodyFile(
        slotFile(2, 3), melody({event(0xC4, 0, 0), event(0x94, 60, 1), event(0x84, 60, 30000)})));
    start();
    const QString target = scratch(QStringLiteral("long.wav"));
    dialogs.answerSave(target);
    pick(window->melodyMenus->mnuRender, QStringLiteral("Track 2: Mel 4"));
    // Right after the pick, this long render is still running.
    ASSERT_TRUE(window->melodyMenus->rendering());
    ASSERT_TRUE(window->melodyMenus->renderProgress);
    // Waits up to 4 s, 200 polls of 20 ms, until the progress dialog is visible and its value is
    // past 0.
    for (int i = 0; i < 200 && !(window->melodyMenus->renderProgress->isVisible() &&
                                 window->melodyMenus->renderProgress->value() > 0);
         ++i) {
        QTest::qWait(20);
    }
    EXPECT_TRUE(window->melodyMenus->renderProgress->isVisible());
    EXPECT_GT(window->melodyMenus->renderProgress->value(), 0);
    // A value below 1000 shows the render is still short of its end.
    EXPECT_LT(window->melodyMenus->renderProgress->value(), 1000);
    // Another render waits for this one.
    EXPECT_FALSE(item(window->melodyMenus->mnuRender, QStringLiteral("Track 2: Mel 4"))->isEnabled());

    // The first push button found in the progress dialog must be its Cancel button.
    QPushButton* cancel = window->melodyMenus->renderProgress->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    waitWhileRendering(5000);
    EXPECT_FALSE(window->melodyMenus->rendering());
    EXPECT_FALSE(window->melodyMenus->renderProgress);
    // Cancel shows no box and leaves no target file, and no file with "long" in its name remains
    // in the program folder, hidden files included.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    const QStringList left = QDir(folders.programFolder()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.filter(QStringLiteral("long")).isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
