// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of a take or an import from the pop-up menu of the real
// window, the melody kept beside the slot's file across a restart, kept files
// that are torn or hostile, and the marks of the slots that hold a melody in
// the selectors' lists.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QtEndian>
#include <sys/stat.h>

#include "app/windows/autoplayer.h"
#include "app/windows/melodymenus.h"
#include "app/windows/melodyview.h"
#include "recorder/melodyfile.h"
#include "recorder/takehistory.h"
#include "support/exchangefiles.h"
#include "support/mainwindowfixture.h"

namespace {

using namespace testfiles;

const QString kUndo = QStringLiteral("Undo Last Take");
const QString kRedo = QStringLiteral("Redo");

// A melody no take here makes: two notes on track 2's channel.
MyRec::Melody storedMelody() {
    return melody({event(0xC4, 5, 0), event(0x94, 64, 2), event(0x84, 64, 9)});
}

class TakeUndo : public MainWindowFixture {
protected:
    QString slotFile(int track, int slot) const { return MyRec::melodyFilePath(folders.melodyFolder(), track, slot); }
    QString prevFile(int track, int slot) const {
        return MyRec::previousMelodyPath(folders.melodyFolder(), track, slot);
    }
    const MyRec::Melody& slotMelody(int track, int slot) {
        return window->session().tracks().engine().trackMelodies(track)[static_cast<size_t>(slot)];
    }
    // The pop-up menu's item as it shows when the menu opens.
    QAction* menuItem(const QString& text) {
        emit window->mnuPop->aboutToShow();
        for (QAction* a : window->mnuPop->actions()) {
            if (a->text() == text) return a;
        }
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }
    bool offered(const QString& text) {
        QAction* a = menuItem(text);
        return a && a->isEnabled();
    }
    // A click on the item: it runs once the menu has closed.
    void pick(const QString& text) {
        QAction* a = menuItem(text);
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->isEnabled()) << text.toStdString();
        a->trigger();
        QTest::qWait(20);
    }
    // Records into the slot selected on `track`, playing Q (C of the middle
    // octave) `notes` times, and stops.
    void recordTake(int track, int slot, int notes) {
        AutoPlayer& p = *window->autoPlayer;
        (track == 1 ? p.cbRec1 : p.cbRec2)->setCurrentIndex(slot);
        QTest::mouseClick(p.chkAuto[track == 1 ? 1 : 3], Qt::LeftButton);
        ASSERT_TRUE(window->session().tracks().isRecording(track));
        for (int i = 0; i < notes; ++i) QTest::keyClick(window.get(), Qt::Key_Q);
        QTest::mouseClick(p.chkAuto[track == 1 ? 1 : 3], Qt::LeftButton);
        ASSERT_FALSE(window->session().tracks().isRecording(track));
    }
    // What the selector's list shows for a slot, and its tooltip.
    QString listText(int track, int slot) const {
        const QComboBox* box = track == 1 ? window->autoPlayer->cbRec1 : window->autoPlayer->cbRec2;
        return box->model()->index(slot, 0).data(Qt::DisplayRole).toString();
    }
    QString listTip(int track, int slot) const {
        const QComboBox* box = track == 1 ? window->autoPlayer->cbRec1 : window->autoPlayer->cbRec2;
        return box->model()->index(slot, 0).data(Qt::ToolTipRole).toString();
    }
    // Start-up, with what it wrote to standard error.
    std::string startCapturingErrors() {
        testing::internal::CaptureStderr();
        start();
        return testing::internal::GetCapturedStderr();
    }
};

// The lines of `text` that name `path`.
int linesNaming(const std::string& text, const QString& path) {
    int n = 0;
    for (const QString& line : QString::fromStdString(text).split(QLatin1Char('\n'))) {
        if (line.contains(path)) ++n;
    }
    return n;
}

TEST_F(TakeUndo, TheItemsFollowTheMelodyItemsAndOfferNothingBeforeAnyTake) {
    start();
    QStringList texts;
    for (QAction* a : window->mnuPop->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts.mid(texts.size() - 3), (QStringList{QStringLiteral("-"), kUndo, kRedo}));
    EXPECT_LT(texts.indexOf(QStringLiteral("Render Melody To Wave…")), texts.indexOf(kUndo));
    EXPECT_FALSE(offered(kUndo));
    EXPECT_FALSE(offered(kRedo));
}

// A take over a stored melody: undo puts the melody back in the slot and its
// file, redo returns the take, and the selector's list follows each step.
TEST_F(TakeUndo, UndoPutsBackWhatTheSlotHeldAndRedoReturnsTheTake) {
    const MyRec::Melody old = storedMelody();
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 0), old));
    start();
    EXPECT_EQ(listText(1, 0), QStringLiteral("Mel 1 \u2022"));
    EXPECT_EQ(listText(1, 1), QStringLiteral("Mel 2"));
    powerOn();
    recordTake(1, 0, 2);
    const MyRec::Melody take = slotMelody(1, 0);
    ASSERT_TRUE(take.hasRecording());
    ASSERT_GE(take.eventCount(), 3) << "the program change and two notes";
    const QByteArray takeBytes = readBytes(slotFile(1, 0));
    EXPECT_EQ(readBytes(prevFile(1, 0)), MyRec::melodyFileBytes(old)) << "kept beside the slot's file";
    EXPECT_TRUE(offered(kUndo));
    EXPECT_FALSE(offered(kRedo));
    EXPECT_EQ(menuItem(kUndo)->toolTip(),
              QStringLiteral("Track 1, Mel 1: back to the melody it held before"));

    pick(kUndo);
    EXPECT_EQ(slotMelody(1, 0), old);
    EXPECT_EQ(readBytes(slotFile(1, 0)), MyRec::melodyFileBytes(old));
    EXPECT_FALSE(offered(kUndo));
    EXPECT_TRUE(offered(kRedo));
    EXPECT_EQ(menuItem(kRedo)->toolTip(), QStringLiteral("Track 1, Mel 1: the newer melody again"));
    // The player plays what the slot holds now: the old melody's program change first.
    takeSent();
    QTest::mouseClick(window->autoPlayer->chkAuto[0], Qt::LeftButton);
    ASSERT_TRUE(window->session().tracks().isPlaying(1));
    const std::vector<MidiShortMessage> sent = takeSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front() & 0xFFFFu, 0x05C4u);
    // Not while the track plays.
    EXPECT_FALSE(offered(kRedo));
    window->session().tracks().redoTake();
    EXPECT_EQ(slotMelody(1, 0), old);
    QTest::mouseClick(window->autoPlayer->chkAuto[0], Qt::LeftButton);
    ASSERT_FALSE(window->session().tracks().isPlaying(1));

    pick(kRedo);
    EXPECT_EQ(slotMelody(1, 0), take);
    EXPECT_EQ(readBytes(slotFile(1, 0)), takeBytes);
    EXPECT_TRUE(offered(kUndo));
    EXPECT_FALSE(offered(kRedo));
    EXPECT_EQ(window->autoPlayer->cbRec1->currentText(), QStringLiteral("Mel 1")) << "the slot's name stays";
}

// A take into an empty slot, one stopped with nothing played: the slot holds
// the take's program change; undo empties it again and removes its file.
TEST_F(TakeUndo, UndoOfATakeIntoAnEmptySlotEmptiesItAndTheListShowsIt) {
    start();
    powerOn();
    recordTake(2, 3, 0);
    ASSERT_TRUE(slotMelody(2, 3).hasRecording());
    EXPECT_EQ(slotMelody(2, 3).eventCount(), 1);
    EXPECT_EQ(listText(2, 3), QStringLiteral("Mel 4 \u2022"));
    EXPECT_EQ(listText(1, 3), QStringLiteral("Mel 4")) << "the other track's slot";
    EXPECT_TRUE(listTip(2, 3).contains(QStringLiteral(" s"))) << listTip(2, 3).toStdString();

    pick(kUndo);
    EXPECT_FALSE(slotMelody(2, 3).hasRecording());
    EXPECT_FALSE(QFileInfo::exists(slotFile(2, 3)));
    EXPECT_EQ(listText(2, 3), QStringLiteral("Mel 4"));
    EXPECT_TRUE(listTip(2, 3).isEmpty());
    // The play button finds an empty slot.
    QTest::mouseClick(window->autoPlayer->chkAuto[2], Qt::LeftButton);
    EXPECT_FALSE(window->session().tracks().isPlaying(2));

    pick(kRedo);
    EXPECT_TRUE(slotMelody(2, 3).hasRecording());
    EXPECT_TRUE(QFileInfo(slotFile(2, 3)).isFile());
    EXPECT_EQ(listText(2, 3), QStringLiteral("Mel 4 \u2022"));
}

// The tooltip gives the length at the track's tempo bar: the stored melody's
// last event is at tick 9, so 0.9 s at 100 ms a tick and 1.8 s at 200.
TEST_F(TakeUndo, TheListsTooltipGivesTheLengthAtTheTracksTempo) {
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(2, 1), storedMelody()));
    start();
    EXPECT_EQ(listTip(2, 1), QStringLiteral("Holds a recording of 0.9 s"));
    window->autoPlayer->scrTempo2->setValue(200);
    EXPECT_EQ(listTip(2, 1), QStringLiteral("Holds a recording of 1.8 s"));
}

TEST_F(TakeUndo, AnImportFromTheMenuIsUndoneAndRedone) {
    const MyRec::Melody old = storedMelody();
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 2), old));
    start();
    const QString song = folders.file(QStringLiteral("song.mid"));
    ASSERT_TRUE(writeBytes(song, handMadeSmf()));
    dialogs.answerOpen(song);
    dialogs.answer(MsgResult::Yes);  // replace the melody
    emit window->melodyMenus->mnuImport->aboutToShow();
    QAction* into = nullptr;
    for (QAction* a : window->melodyMenus->mnuImport->actions()) {
        if (a->text() == QStringLiteral("Track 1: Mel 3")) into = a;
    }
    ASSERT_TRUE(into);
    into->trigger();
    QTest::qWait(20);
    const MyRec::Melody imported = slotMelody(1, 2);
    ASSERT_NE(imported, old) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    pick(kUndo);
    EXPECT_EQ(slotMelody(1, 2), old);
    EXPECT_EQ(readBytes(slotFile(1, 2)), MyRec::melodyFileBytes(old));
    pick(kRedo);
    EXPECT_EQ(slotMelody(1, 2), imported);
    EXPECT_EQ(readBytes(slotFile(1, 2)), MyRec::melodyFileBytes(imported));
}

// The slot that changed last and the melody it held survive a restart, and so
// does the newer one after an undo.
TEST_F(TakeUndo, UndoAndRedoGoOnAfterARestart) {
    const MyRec::Melody old = storedMelody();
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(2, 1), old));
    start();
    powerOn();
    recordTake(1, 4, 1);
    QTest::qWait(20);  // the two takes' files are told apart by their times
    recordTake(2, 1, 2);
    const MyRec::Melody take = slotMelody(2, 1);
    const MyRec::Melody other = slotMelody(1, 4);

    start();  // the program again, on the same folders
    ASSERT_EQ(slotMelody(2, 1), take);
    EXPECT_TRUE(offered(kUndo));
    EXPECT_FALSE(offered(kRedo));
    pick(kUndo);
    EXPECT_EQ(slotMelody(2, 1), old) << "the slot that changed last";
    EXPECT_EQ(slotMelody(1, 4), other);

    start();
    EXPECT_EQ(slotMelody(2, 1), old);
    EXPECT_FALSE(offered(kUndo));
    EXPECT_TRUE(offered(kRedo));
    pick(kRedo);
    EXPECT_EQ(slotMelody(2, 1), take);
    EXPECT_EQ(listText(2, 1), QStringLiteral("Mel 2 \u2022"));
}

// A melody file's bytes: the header as the recorder writes it, then `elements`.
QByteArray melodyBytes(const std::vector<uint32_t>& elements, int32_t count, uint8_t pianoVel = 90) {
    QByteArray b("RRRR _PALVORINWORKS_ Vemo Studio V", 34);
    b.append(static_cast<char>(pianoVel)).append(static_cast<char>(70));
    char w[4];
    qToLittleEndian<uint16_t>(1, w);
    b.append(w, 2);
    qToLittleEndian<int32_t>(count, w);
    b.append(w, 4);
    qToLittleEndian<int32_t>(0, w);
    b.append(w, 4);
    for (uint32_t e : elements) {
        qToLittleEndian<uint32_t>(e, w);
        b.append(w, 4);
    }
    return b;
}

// What a kept melody may be found as. Each is refused with one line on
// standard error naming it, left where it is, and undo is not offered.
struct Hostile {
    const char* name;
    enum class Kind { Bytes, Folder, Pipe } kind;
    QByteArray bytes;
};

const Hostile kHostile[] = {
    {"empty", Hostile::Kind::Bytes, QByteArray()},
    {"cut in its header", Hostile::Kind::Bytes, melodyBytes({}, 2).left(20)},
    {"cut in its events", Hostile::Kind::Bytes, melodyBytes({0x000000C2, 0x00033C92}, 100)},
    {"a status byte below 0x80", Hostile::Kind::Bytes, melodyBytes({0x000000C2, 0x00010042, 0}, 3)},
    {"a system message", Hostile::Kind::Bytes, melodyBytes({0x000000C2, 0x000100F0, 0}, 3)},
    {"no end mark", Hostile::Kind::Bytes, melodyBytes({0x000000C2, 0x00033C92, 0x00043C82}, 3)},
    {"a count of two billion", Hostile::Kind::Bytes, melodyBytes({0x000000C2, 0}, 2000000000)},
    {"a negative count", Hostile::Kind::Bytes, melodyBytes({0x000000C2, 0}, -2)},
    {"a velocity of 200", Hostile::Kind::Bytes, melodyBytes({0x000000C2, 0}, 2, 200)},
    {"a folder", Hostile::Kind::Folder, QByteArray()},
    {"a named pipe", Hostile::Kind::Pipe, QByteArray()},
};

TEST_F(TakeUndo, ATornOrHostileKeptMelodyIsRefusedWithOneLineAndLeftAlone) {
    const MyRec::Melody held = storedMelody();
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.name);
        window.reset();
        ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 1), held));
        const QString kept = prevFile(1, 1);
        QFile::remove(kept);
        QDir(kept).removeRecursively();
        switch (h.kind) {
            case Hostile::Kind::Bytes: ASSERT_TRUE(writeBytes(kept, h.bytes)); break;
            case Hostile::Kind::Folder: ASSERT_TRUE(QDir().mkpath(kept)); break;
            case Hostile::Kind::Pipe: ASSERT_EQ(::mkfifo(QFile::encodeName(kept).constData(), 0600), 0); break;
        }

        const std::string err = startCapturingErrors();
        EXPECT_EQ(linesNaming(err, kept), 1) << err;
        EXPECT_NE(err.find("vemo-piano: "), std::string::npos) << err;
        EXPECT_FALSE(offered(kUndo));
        EXPECT_FALSE(window->session().tracks().undoLastTake());
        EXPECT_EQ(slotMelody(1, 1), held);
        EXPECT_EQ(readBytes(slotFile(1, 1)), MyRec::melodyFileBytes(held));
        EXPECT_TRUE(QFileInfo::exists(kept)) << "left where it is";
        if (h.kind == Hostile::Kind::Bytes) {
            EXPECT_EQ(readBytes(kept), h.bytes);
        }
    }
}

// Torn after the start (another program wrote it meanwhile): the undo is
// refused with one line, the slot stays, and the item is no longer offered.
TEST_F(TakeUndo, AKeptMelodyTornAfterTheStartIsRefusedWhenUndone) {
    const MyRec::Melody held = storedMelody();
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(2, 4), held));
    ASSERT_TRUE(MyRec::writeMelodyFile(prevFile(2, 4), shortMelody()));
    start();
    ASSERT_TRUE(offered(kUndo));
    const QByteArray torn = MyRec::melodyFileBytes(shortMelody()).left(50);
    ASSERT_TRUE(writeBytes(prevFile(2, 4), torn));

    testing::internal::CaptureStderr();
    pick(kUndo);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesNaming(err, prevFile(2, 4)), 1) << err;
    EXPECT_EQ(slotMelody(2, 4), held);
    EXPECT_EQ(readBytes(slotFile(2, 4)), MyRec::melodyFileBytes(held));
    EXPECT_EQ(readBytes(prevFile(2, 4)), torn);
    EXPECT_FALSE(offered(kUndo));
    EXPECT_FALSE(offered(kRedo));
}

}  // namespace

namespace {

// The Melody View's buttons undo and redo the last take as the menu does,
// and are offered only when the menu's items are.
TEST_F(TakeUndo, TheMelodyViewsButtonsUndoAndRedoTheLastTake) {
    start();
    powerOn();
    window->mnuMelodyView->trigger();
    MelodyView* view = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* v = qobject_cast<MelodyView*>(w); v && v->isVisible()) view = v;
    }
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->undoTake->isEnabled());
    EXPECT_FALSE(view->redoTake->isEnabled());

    recordTake(1, 0, 2);
    ASSERT_TRUE(slotMelody(1, 0).hasRecording());
    EXPECT_TRUE(view->undoTake->isEnabled());
    EXPECT_FALSE(view->redoTake->isEnabled());

    QTest::mouseClick(view->undoTake, Qt::LeftButton);
    EXPECT_FALSE(slotMelody(1, 0).hasRecording());
    EXPECT_FALSE(QFileInfo::exists(slotFile(1, 0)));
    EXPECT_FALSE(view->undoTake->isEnabled());
    EXPECT_TRUE(view->redoTake->isEnabled());
    EXPECT_EQ(offered(kRedo), true);

    QTest::mouseClick(view->redoTake, Qt::LeftButton);
    EXPECT_TRUE(slotMelody(1, 0).hasRecording());
    EXPECT_TRUE(QFileInfo(slotFile(1, 0)).isFile());
    EXPECT_TRUE(view->undoTake->isEnabled());
    view->close();
}

}  // namespace
