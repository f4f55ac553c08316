// SPDX-License-Identifier: GPL-3.0-or-later
// Files dragged from a file manager onto the real window, and a MIDI file
// opened with the program: the boxes the user sees, the slot files on disk
// and what the slots hold.
#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTranslator>
#include <QUrl>
#include <QWindow>

#include "app/filedrops.h"
#include "app/quietdialogs.h"
#include "app/windows/autoplayer.h"
#include "recorder/melodyfile.h"
#include "support/exchangefiles.h"
#include "support/filedrop.h"
#include "support/mainwindowfixture.h"
#include "support/tinysoundfont.h"

namespace {

using namespace testfiles;

const QString kRefusal =
    QStringLiteral("Vemo Piano And Drum takes MIDI files (.mid, .midi, .kar) and SoundFonts (.sf2, .sf3).");

class FileDrops : public MainWindowFixture {
  protected:
    QString slotFile(int track, int slot) const {
        return MyRec::melodyFilePath(folders.melodyFolder(), track, slot);
    }
    QString midiFile(const QString& name) const {
        const QString path = folders.file(name);
        EXPECT_TRUE(writeBytes(path, handMadeSmf()));
        return path;
    }
    bool holdsTheSong(int track, int slot) const {
        const auto& melodies = window->session().tracks().engine().trackMelodies(track);
        // E4 on the track's piano channel two ticks in: the hand-made file's note.
        for (const auto& [status, note, tick] : triples(melodies[slot])) {
            if ((status & 0xF0) == 0x90 && note == 64 && tick == 2) return true;
        }
        return false;
    }
    bool waitForBoxes(size_t count) {
        for (int i = 0; i < 500 && dialogs.shown.size() < count; ++i) QTest::qWait(10);
        return dialogs.shown.size() >= count;
    }

    bool drop(const QStringList& files, QWidget* onto) { return dropFiles(window.get(), files, onto); }
};

// Dropped anywhere but on track 2's controls, the file goes into the slot
// track 1's selector shows; on track 2's selector, buttons or tempo bar into
// track 2's.
TEST_F(FileDrops, AMidiFileGoesIntoTheSlotShownByTheTrackItIsDroppedOn) {
    start();
    const QString song = midiFile(QStringLiteral("song.mid"));
    AutoPlayer& player = *window->autoPlayer;
    const struct {
        const char* place;
        QWidget* onto;
        int track;
        int slot;  // shown by its selector
    } cases[] = {
        {"a piano key", window->Command1[5], 1, 2},
        {"a drum pad", window->cmdDrum[0], 1, 4},
        {"track 1's play button", player.chkAuto[0], 1, 1},
        {"track 2's selector", player.cbRec2, 2, 0},
        {"track 2's play button", player.chkAuto[2], 2, 1},
        {"track 2's record button", player.chkAuto[3], 2, 2},
        {"track 2's tempo bar", player.scrTempo2, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        dialogs.shown.clear();
        (c.track == 1 ? player.cbRec1 : player.cbRec2)->setCurrentIndex(c.slot);
        ASSERT_TRUE(drop({song}, c.onto));
        ASSERT_TRUE(waitForBoxes(1));
        EXPECT_TRUE(dialogs.shown[0].text.startsWith(
            QStringLiteral("Track %1, Mel %2 now holds song.mid (2 notes").arg(c.track).arg(c.slot + 1)))
            << dialogs.shown[0].text.toStdString();
        EXPECT_TRUE(QFileInfo(slotFile(c.track, c.slot)).isFile());
        EXPECT_TRUE(holdsTheSong(c.track, c.slot));
        EXPECT_EQ((c.track == 1 ? player.cbRec1 : player.cbRec2)->currentIndex(), c.slot) << "the selector stays";
    }
    // Nothing else was filled.
    int files = 0;
    for (int t = 1; t <= 2; ++t) {
        for (int s = 0; s < MyRec::kSlotCount; ++s) files += QFileInfo(slotFile(t, s)).isFile() ? 1 : 0;
    }
    EXPECT_EQ(files, 7);
}

TEST_F(FileDrops, AMelodyIsReplacedOnlyAfterAYes) {
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 0), shortMelody()));
    start();
    const QByteArray before = readBytes(slotFile(1, 0));
    const QString song = midiFile(QStringLiteral("song.kar"));

    dialogs.answer(MsgResult::No);
    ASSERT_TRUE(drop({song}, window->Command1[0]));
    ASSERT_TRUE(waitForBoxes(1));
    QTest::qWait(100);  // a box after the No would come now
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("Track 1, Mel 1 holds a melody.\nDo you want to replace it with song.kar?"));
    EXPECT_EQ(readBytes(slotFile(1, 0)), before);
    EXPECT_EQ(window->session().tracks().engine().track1Melodies[0], shortMelody());

    dialogs.shown.clear();
    dialogs.answer(MsgResult::Yes);
    ASSERT_TRUE(drop({song}, window->Command1[0]));
    ASSERT_TRUE(waitForBoxes(2));
    EXPECT_TRUE(dialogs.shown[1].text.startsWith(QStringLiteral("Track 1, Mel 1 now holds song.kar")))
        << dialogs.shown[1].text.toStdString();
    EXPECT_NE(readBytes(slotFile(1, 0)), before);
    EXPECT_TRUE(holdsTheSong(1, 0));
}

// Other files are refused with one box; of several files the first MIDI
// file is taken and the rest left.
TEST_F(FileDrops, OtherFilesAreRefusedAndOfSeveralTheFirstMidiFileIsTaken) {
    start();
    const QString notes = folders.file(QStringLiteral("notes.txt"));
    ASSERT_TRUE(writeBytes(notes, "a shopping list\n"));
    const QString sheet = folders.file(QStringLiteral("song.pdf"));
    ASSERT_TRUE(writeBytes(sheet, "%PDF-1.4"));
    for (const QStringList& files : {QStringList{notes}, QStringList{notes, sheet}}) {
        SCOPED_TRACE(files.join(QLatin1Char(' ')).toStdString());
        dialogs.shown.clear();
        ASSERT_TRUE(drop(files, window->Command1[3]));
        ASSERT_TRUE(waitForBoxes(1));
        QTest::qWait(100);
        ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dialogs.shown[0].text, kRefusal);
        EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR!"));
        EXPECT_FALSE(QFileInfo(slotFile(1, 0)).exists());
    }

    dialogs.shown.clear();
    const QString first = midiFile(QStringLiteral("first.MID"));
    const QString second = midiFile(QStringLiteral("second.midi"));
    ASSERT_TRUE(drop({notes, first, second}, window->Command1[3]));
    ASSERT_TRUE(waitForBoxes(1));
    QTest::qWait(100);
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Track 1, Mel 1 now holds first.MID")))
        << dialogs.shown[0].text.toStdString();
    EXPECT_TRUE(holdsTheSong(1, 0));
    EXPECT_FALSE(QFileInfo(slotFile(1, 1)).exists());
}

// A drag of text, not of files, is not taken at all.
TEST_F(FileDrops, ADragOfPlainTextIsNotTaken) {
    start();
    QMimeData data;
    data.setText(QStringLiteral("hello"));
    QDragEnterEvent enter(window->Command1[0]->mapTo(window.get(), QPoint(2, 2)), Qt::CopyAction, &data,
                          Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// Opened with the program: the first empty slot of track 1, shown by its
// selector; with every slot filled, the user picks the one to replace.
TEST_F(FileDrops, AnOpenedFileGoesIntoTheFirstEmptySlotOrThePickedOne) {
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 0), shortMelody()));
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 1), shortMelody()));
    start();
    const QString song = midiFile(QStringLiteral("song.mid"));
    window->openFile(song);
    ASSERT_TRUE(waitForBoxes(1));
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Track 1, Mel 3 now holds song.mid")))
        << dialogs.shown[0].text.toStdString();
    EXPECT_TRUE(QFileInfo(slotFile(1, 2)).isFile());
    EXPECT_EQ(window->autoPlayer->cbRec1->currentIndex(), 2);

    for (int s = 3; s < MyRec::kSlotCount; ++s) ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, s), shortMelody()));
    start();
    dialogs.shown.clear();
    const QByteArray before = readBytes(slotFile(1, 3));
    window->openFile(song);
    QMenu* choice = window->fileDrops->slotChoice();
    ASSERT_TRUE(choice);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(choice));
    QStringList items;
    QAction* fourth = nullptr;
    for (QAction* a : choice->actions()) {
        if (a->isSeparator()) continue;
        items << a->text();
        if (a->text() == QStringLiteral("Track 1: Mel 4")) fourth = a;
    }
    EXPECT_EQ(items, (QStringList{QStringLiteral("Replace which melody with song.mid?"),
                                  QStringLiteral("Track 1: Mel 1"), QStringLiteral("Track 1: Mel 2"),
                                  QStringLiteral("Track 1: Mel 3"), QStringLiteral("Track 1: Mel 4"),
                                  QStringLiteral("Track 1: Mel 5")}));
    ASSERT_TRUE(fourth);
    EXPECT_TRUE(dialogs.shown.empty()) << "nothing is imported before the pick";
    fourth->trigger();
    choice->close();
    // Picked to be replaced: no second question.
    ASSERT_TRUE(waitForBoxes(1));
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Track 1, Mel 4 now holds song.mid")))
        << dialogs.shown[0].text.toStdString();
    EXPECT_NE(readBytes(slotFile(1, 3)), before);
    EXPECT_TRUE(holdsTheSong(1, 3));
    EXPECT_EQ(window->autoPlayer->cbRec1->currentIndex(), 3);
}

}  // namespace

namespace {

// A SoundFont dropped anywhere becomes the synthesizer's, stored as the
// hand edit would be; one that is no SoundFont is refused in one box and the
// settings keep the one in use.
TEST_F(FileDrops, ADroppedSoundFontBecomesTheSynthesizersOne) {
    start();
    const QString junk = folders.file(QStringLiteral("broken.SF2"));
    ASSERT_TRUE(writeBytes(junk, "RIFF" + QByteArray(200, '\x11')));
    ASSERT_TRUE(drop({junk}, window->Command1[3]));
    ASSERT_TRUE(waitForBoxes(1));
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("could not be loaded"))) << dialogs.shown[0].text.toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.contains(junk)) << dialogs.shown[0].text.toStdString();
    EXPECT_FALSE(readBytes(folders.paths().settingsFile()).contains("broken"));

    dialogs.shown.clear();
    const QString font = folders.file(QStringLiteral("sine.sf3"));
    ASSERT_TRUE(writeBytes(font, tinysf::soundFont("Sine", 0)));
    ASSERT_TRUE(drop({QStringList{font}}, window->autoPlayer->cbRec2));
    for (int i = 0; i < 500 && !readBytes(folders.paths().settingsFile()).contains("sine.sf3"); ++i) QTest::qWait(10);
    EXPECT_TRUE(readBytes(folders.paths().settingsFile()).contains("SoundFont=" + font.toUtf8() + "\n"));
    EXPECT_EQ(window->session().soundFontInUse(), font);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// The refusal shows in the desktop's language; once the program is told to be
// quiet (the session ends), it goes to standard error in English.
TEST_F(FileDrops, ARefusalShowsTranslatedAndGoesToStandardErrorInEnglishOnceQuiet) {
    start();
    // What a loaded translation gives for the drops' texts.
    class Translation final : public QTranslator {
      public:
        QString translate(const char* context, const char* source, const char*, int) const override {
            if (qstrcmp(context, "FileDrops") != 0) return QString();
            return QStringLiteral("[de] ") + QString::fromUtf8(source);
        }
        bool isEmpty() const override { return false; }
    } german;
    QCoreApplication::installTranslator(&german);
    QuietableDialogs quietable(dialogs);
    ::FileDrops drops(window.get(), window->session(), *window->melodyMenus, *window->autoPlayer, quietable);
    const QString notes = folders.file(QStringLiteral("notes.txt"));
    ASSERT_TRUE(writeBytes(notes, "a shopping list\n"));

    drops.openFile(notes);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("[de] ") + kRefusal);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("[de] ERROR!"));

    quietable.setQuiet(true);
    testing::internal::CaptureStderr();
    drops.openFile(notes);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "vemo-piano: " + kRefusal.toStdString() + "\n");
    EXPECT_EQ(dialogs.shown.size(), 1u) << "no box while quiet";
}

}  // namespace
