// SPDX-License-Identifier: GPL-3.0-or-later
// The wave take without a window: which buttons the user may press after
// each step, the questions asked and their answers, and the files found on
// disk. SDL's dummy driver records silence here; the sound itself is checked
// by the wave recorder's sound tests.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include "core/wavetake.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"
#include "wave/wavefiles.h"

// gtest looks for a PrintTo overload when a value must be printed. With this one, a failed
// EXPECT_EQ on WaveButtons shows the four flags by name instead of raw bytes.
void PrintTo(const WaveButtons& b, std::ostream* os) {
    *os << "{play " << b.play << ", stop " << b.stop << ", record " << b.record << ", save " << b.save << "}";
}

namespace {

// The flags are in the order play, stop, record, save, the same order PrintTo prints them. For
// example, kAfterStop lets the user play, record again or save, but not stop.
constexpr WaveButtons kPowerOff{false, false, false, false};
constexpr WaveButtons kBeforeFirstTake{false, false, true, false};
constexpr WaveButtons kRecording{false, true, false, false};
constexpr WaveButtons kAfterStop{true, false, true, true};
// While playing, only Stop and Save are usable. Record stays off until playback ends.
constexpr WaveButtons kPlaying{false, true, false, true};

// Both texts are compared in full. kNewRecord is asked when Record is pressed over an unsaved
// take. kSaveCurrent is asked at power off with an unsaved take, and it also ends the question
// about a kept take.
const QString kNewRecord = QStringLiteral("New Record?, No To Save / Yes For New Record");
const QString kSaveCurrent = QStringLiteral("Save Current Recorded Music");

::testing::AssertionResult isTake(const QString& path) {
    // A file counts as a take only if it parses, is stereo at 44100 Hz and holds at least one
    // sample. A file with only a header fails.
    const WaveFile w = readWave(path);
    if (w.ok && w.channels == 2 && w.rate == 44100 && !w.samples.empty()) return ::testing::AssertionSuccess();
    // The failure message lists every property checked, plus the size on disk, so a failed
    // assertion shows which one was off.
    return ::testing::AssertionFailure() << path.toStdString() << ": readable " << w.ok << ", " << w.channels
                                         << " channels at " << w.rate << ", " << w.samples.size() << " samples, "
                                         << QFileInfo(path).size() << " bytes on disk";
}

// A file that cannot be opened yields an empty array. Comparing a missing file with a present one
// then fails instead of aborting the test.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own folders, its own scripted dialogs and a WaveTake built on them. Tests
// that need different state per case reuse this one take, one case after another.
class WaveTakeTest : public ::testing::Test {
public:
    // `tempFolder` null: the test's own private folder.
    explicit WaveTakeTest(const QString& tempFolder = QString())
        : temp(tempFolder.isNull() ? folders.tempFolder() : tempFolder), take(dialogs, temp) {}

    // Short helper so expectations can compare the current buttons with the k* constants above.
    WaveButtons buttons() const { return take.buttons(); }
    // Waits at least `ms`, and until the device has delivered something.
    void waitForSound(int ms) {
        QTest::qWait(ms);
        // Polls at most 40 times 50 ms, so up to 2 more seconds, while the status still reports 0
        // recorded. It leaves as soon as the count is nonzero, which keeps slow devices from
        // giving empty takes.
        for (int i = 0; i < 40 && take.statusText().startsWith(QStringLiteral("Recorded : 0 ")); ++i) {
            QTest::qWait(50);
        }
    }
    // ASSERT_* in a void helper only leaves the helper. The calling test goes on, so a broken
    // Record shows up twice: here and in the caller's later checks.
    void recordFor(int ms) {
        take.record();
        ASSERT_EQ(buttons(), kRecording);
        waitForSound(ms);
        take.stop();
        ASSERT_EQ(buttons(), kAfterStop);
    }
    // The temporary file of the current take, inside the private folder given to WaveTake.
    QString takePath() const { return take.tempWavePath(); }
    // Tests pass names with or without ".wav" and expect the save to add the extension only when
    // it is missing.
    QString saved(const QString& name) const { return folders.file(name); }
    // Checks only the last dialog shown. Error texts must fit in 31 characters, and that is
    // enforced here.
    void expectError(const QString& text) const {
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.back().text, text);
        EXPECT_EQ(dialogs.shown.back().title, QStringLiteral("ERROR!"));
        EXPECT_EQ(dialogs.shown.back().icon, MsgIcon::Information);
        EXPECT_LE(dialogs.shown.back().text.size(), 31);
    }
    // "Cannot write file", and on the next line the file and why.
    void expectCannotWrite(const QString& target, const QString& why) const {
        ASSERT_FALSE(dialogs.shown.empty());
        const QStringList lines = dialogs.shown.back().text.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << dialogs.shown.back().text.toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("Cannot write file"));
        // The second line must start with the exact target path and ": ", then contain the
        // system's reason, for example "No such file".
        EXPECT_TRUE(lines[1].startsWith(target + QStringLiteral(": "))) << lines[1].toStdString();
        EXPECT_TRUE(lines[1].contains(why)) << lines[1].toStdString();
        EXPECT_EQ(dialogs.shown.back().title, QStringLiteral("ERROR!"));
    }
    // The question for a take kept from an earlier run: what it is, then the question.
    static QString keptQuestion(const QString& path) {
        // The question quotes the kept file's modification time to the minute. It must therefore
        // be built before offerKeptTake deletes that file.
        return QStringLiteral("A take recorded until %1 was kept from an earlier run.\n")
                   .arg(QFileInfo(path).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"))) +
               kSaveCurrent;
    }
    // Exactly `count` dialogs, every one a Yes/No question titled Info with the same text. A
    // repeated question shows up as a larger count.
    void expectQuestions(const QString& text, int count) const {
        ASSERT_EQ(static_cast<int>(dialogs.shown.size()), count);
        for (const auto& s : dialogs.shown) {
            EXPECT_EQ(s.text, text);
            EXPECT_EQ(s.icon, MsgIcon::Question);
            EXPECT_EQ(s.buttons, MsgButtons::YesNo);
            EXPECT_EQ(s.title, QStringLiteral("Info"));
        }
    }

    // Members are built in declaration order. folders comes before temp, and temp and dialogs come
    // before take, so each already exists when the next is initialised from it. Reordering them
    // would hand WaveTake unbuilt objects.
    TestFolders folders;
    QString temp;
    ScriptedDialogs dialogs;
    WaveTake take;
};

// ---- the button table ---------------------------------------------------------

enum class Step { PowerOn, PowerOff, Record, Stop, Play, Save };

// Each row is a sequence of steps and the whole state expected after it: the buttons, the three
// flags and whether the temporary file holds a take.
struct TableCase {
    const char* name;
    std::vector<Step> steps;
    WaveButtons shown;
    bool recording, playing, unsaved;
    bool takeOnDisk;  // the temporary file holds a take
};

TEST_F(WaveTakeTest, EachStepLeavesTheButtonsOfTheTable) {
    using enum Step;
    // Each row starts from power off, so for example "after Stop" is PowerOn, Record, Stop, and
    // its buttons must equal kAfterStop.
    const TableCase cases[] = {
        {"power off", {}, kPowerOff, false, false, false, false},
        {"power on, before the first take", {PowerOn}, kBeforeFirstTake, false, false, false, false},
        {"recording", {PowerOn, Record}, kRecording, true, false, false, false},
        {"after Stop", {PowerOn, Record, Stop}, kAfterStop, false, false, true, true},
        {"playing", {PowerOn, Record, Stop, Play}, kPlaying, false, true, true, true},
        {"playing stopped", {PowerOn, Record, Stop, Play, Stop}, kAfterStop, false, false, true, true},
        {"saved while playing", {PowerOn, Record, Stop, Play, Save}, kPlaying, false, true, false, true},
        {"saved", {PowerOn, Record, Stop, Save}, kAfterStop, false, false, false, true},
        {"power on again keeps the take", {PowerOn, Record, Stop, PowerOn}, kAfterStop, false, false, true, true},
        {"power off while recording", {PowerOn, Record, PowerOff}, kPowerOff, false, false, false, false},
        {"power off while playing", {PowerOn, Record, Stop, Play, PowerOff}, kPowerOff, false, false, false, false},
        {"power on after off", {PowerOn, Record, Stop, PowerOff, PowerOn}, kBeforeFirstTake, false, false, false,
         false},
    };
    // Each case builds its own folders, dialogs and WaveTake, so no state leaks from one row to
    // the next. The fixture's take is not used here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolders own;
        ScriptedDialogs answers;  // every question answered No, every save dialog named
        WaveTake t(answers, own.tempFolder());
        // The spy counts buttonsChanged emissions from this case's take only.
        QSignalSpy redraws(&t, &WaveTake::buttonsChanged);
        // Numbers each save, so two saves in one row would write "saved 1" and "saved 2" instead
        // of asking to replace a file.
        int saves = 0;
        for (Step s : c.steps) {
            switch (s) {
                case PowerOn: t.setEnabled(true); break;
                case PowerOff: t.setEnabled(false); break;
                case Record:
                    t.record();
                    // This is the same wait as waitForSound, written out because it must poll this
                    // case's take t, not the fixture's.
                    QTest::qWait(150);
                    for (int i = 0; i < 40 && t.statusText().startsWith(QStringLiteral("Recorded : 0 ")); ++i) {
                        QTest::qWait(50);
                    }
                    break;
                case Stop: t.stop(); break;
                case Play: t.play(); break;
                case Save:
                    // The name is queued before save() opens its dialog. The next line checks that
                    // ".wav" was added to it.
                    answers.answerSave(own.file(QStringLiteral("saved %1").arg(++saves)));
                    EXPECT_TRUE(t.save());
                    EXPECT_TRUE(isTake(own.file(QStringLiteral("saved %1.wav").arg(saves))));
                    break;
            }
        }
        EXPECT_EQ(t.buttons(), c.shown);
        // Every non-empty step list in the table changes the buttons at least once. Only the empty
        // "power off" row may leave the spy without emissions.
        EXPECT_EQ(redraws.isEmpty(), c.steps.empty()) << "the window is told when the buttons change";
        EXPECT_EQ(t.isRecording(), c.recording);
        // The display timer must run exactly while recording: not while playing, and not after
        // Stop or power off.
        EXPECT_EQ(t.displayTimer().isActive(), c.recording) << "the display follows a recording only";
        EXPECT_EQ(t.isPlaying(), c.playing);
        EXPECT_EQ(t.isUnsaved(), c.unsaved);
        // A take exists on disk only after Stop. Power off deletes it whether or not it was saved.
        EXPECT_EQ(QFileInfo::exists(t.tempWavePath()), c.takeOnDisk);
        if (c.takeOnDisk) { EXPECT_TRUE(isTake(t.tempWavePath())); }
        // Only power off with an unsaved take asks anything here.
        for (const auto& q : answers.shown) EXPECT_EQ(q.text, kSaveCurrent);
    }
}

TEST_F(WaveTakeTest, TheTakeLivesInThePrivateFolderAndPlayOpensIt) {
    // The temporary take sits directly in the private folder, not in a subfolder of it.
    EXPECT_EQ(QFileInfo(takePath()).absolutePath(), QFileInfo(temp).absoluteFilePath());
    // The 500 ms refresh interval is what the status test below relies on.
    EXPECT_EQ(take.displayTimer().interval(), 500);
    take.setEnabled(true);
    // Before the first take there is nothing to play. After Stop, the last wave path points at the
    // temporary take.
    EXPECT_TRUE(take.lastWavePath().isEmpty());
    recordFor(200);
    EXPECT_EQ(take.lastWavePath(), takePath());
}

TEST_F(WaveTakeTest, StopShowsTheLengthAndTheDisplayTimerShowsTheGrowingTake) {
    QStringList shown;
    // Every status text is collected in the order it was emitted, so both the periodic refreshes
    // and the texts emitted during stop can be checked.
    QObject::connect(&take, &WaveTake::statusChanged, [&](const QString& t) { shown << t; });
    take.setEnabled(true);
    QElapsedTimer sinceRecord;
    sinceRecord.start();
    take.record();
    // After 1.7 s with a 500 ms timer, at least two refreshes are due (at 0.5, 1.0 and 1.5 s). The
    // last one is past one second, so its length must read 0:1.
    QTest::qWait(1700);
    ASSERT_GE(shown.size(), 2) << "the display is refreshed every 500 ms";
    for (const QString& s : shown) EXPECT_TRUE(s.startsWith(QStringLiteral("Recorded : "))) << s.toStdString();
    EXPECT_TRUE(shown.last().endsWith(QStringLiteral("\r\nLength : 0:1"))) << shown.last().toStdString();
    shown.clear();
    // Stop may wait for the take to finish. The elapsed whole seconds are therefore read before
    // and after it, and the final length may match either value.
    const qint64 secondsBefore = sinceRecord.elapsed() / 1000;
    take.stop();
    const qint64 secondsAfter = sinceRecord.elapsed() / 1000;
    // A stop that waits for the end of the take says so meanwhile; the
    // length is shown last.
    ASSERT_GE(shown.size(), 1);
    // Every text but the last must say the take is being finished. Only the last one carries the
    // final figures.
    for (qsizetype i = 0; i + 1 < shown.size(); ++i) {
        EXPECT_TRUE(shown[i].contains(QStringLiteral("\r\nFinishing the take "))) << shown[i].toStdString();
    }
    const WaveFile w = readWave(takePath());
    // An empty option set does not omit group separators. The expected figure is therefore grouped
    // the way the current locale groups digits.
    QLocale grouped;
    grouped.setNumberOptions({});
    // The size in KB is expected to be the number of samples times 2. For example, 44100 samples
    // give 88200 before grouping.
    const QString firstLine = QStringLiteral("Recorded : ") +
                              grouped.toString(static_cast<qlonglong>(w.samples.size()) * 2) +
                              QStringLiteral(" KB\r\nLength : 0:");
    EXPECT_TRUE(shown.last() == firstLine + QString::number(secondsBefore) ||
                shown.last() == firstLine + QString::number(secondsAfter))
        << shown.last().toStdString();
    // Nothing open: the device's error text.
    EXPECT_FALSE(take.statusText().startsWith(QStringLiteral("Recorded")));
}

// ---- the questions ------------------------------------------------------------

TEST_F(WaveTakeTest, RecordAgainAnsweredYesDropsTheOldTakeAndRecords) {
    take.setEnabled(true);
    recordFor(600);
    // The first take lasts at least 600 ms. The second, stopped after 150 ms, must come out
    // smaller, which shows the old data was dropped rather than appended to.
    const qint64 firstSize = QFileInfo(takePath()).size();
    // A queued Yes answers the New Record question. Dropping an unsaved take needs this consent.
    dialogs.answer(MsgResult::Yes);
    take.record();
    expectQuestions(kNewRecord, 1);
    // A Yes opens no save dialog, so no file filter is recorded.
    EXPECT_TRUE(dialogs.saveFilters.isEmpty());
    EXPECT_EQ(buttons(), kRecording);
    // The old file is removed at Record time, before the new take is written.
    EXPECT_FALSE(QFileInfo::exists(takePath())) << "the old take is deleted";
    QTest::qWait(150);
    take.stop();
    EXPECT_EQ(buttons(), kAfterStop);
    ASSERT_TRUE(isTake(takePath()));
    EXPECT_LT(QFileInfo(takePath()).size(), firstSize);
}

TEST_F(WaveTakeTest, RecordAgainAnsweredNoOpensTheSaveDialogAndRecordsNothing) {
    take.setEnabled(true);
    recordFor(300);
    // Kept so the saved copy can be checked to be byte-identical to the take.
    const QByteArray recorded = bytesOf(takePath());
    // First No with a cancelled dialog, then No with a name.
    take.record();
    EXPECT_EQ(dialogs.texts(), QStringList{kNewRecord});
    // The No answer opened a save dialog, offering only wave files.
    EXPECT_EQ(dialogs.saveFilters, QStringList{QStringLiteral("Wave File(*.wav)")});
    // Nothing was saved and nothing recorded, so the buttons and the unsaved take stay as they
    // were after Stop.
    EXPECT_EQ(buttons(), kAfterStop);
    EXPECT_FALSE(take.isRecording());
    EXPECT_TRUE(take.isUnsaved());

    dialogs.answer(MsgResult::No);
    dialogs.answerSave(saved(QStringLiteral("kept")));
    take.record();
    // dialogs.texts() lists every question shown so far. Two entries mean the second Record asked
    // exactly once more.
    EXPECT_EQ(dialogs.texts(), (QStringList{kNewRecord, kNewRecord}));
    EXPECT_EQ(buttons(), kAfterStop);
    EXPECT_FALSE(take.isRecording());
    EXPECT_FALSE(take.isUnsaved());
    // The saved copy is the temporary take unchanged. The extension was added to the name "kept".
    EXPECT_EQ(bytesOf(saved(QStringLiteral("kept.wav"))), recorded);

    // Saved: the next Record asks nothing.
    take.record();
    // Still two questions: once the take is saved, Record starts at once without asking.
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(buttons(), kRecording);
    take.stop();
}

// Each row gives the answers to queue in order, whether a save name is queued, and how many
// questions power off must ask.
struct PowerOffCase {
    const char* name;
    std::vector<MsgResult> answers;
    bool saveName;
    int questions;
};

TEST_F(WaveTakeTest, PowerOffDuringRecordingStopsAsksAndDeletesTheTake) {
    const PowerOffCase cases[] = {
        {"yes and a name", {MsgResult::Yes}, true, 1},
        {"no", {MsgResult::No}, false, 1},
        // Yes, then the dialog cancelled: asked again, No ends it.
        {"yes, cancel, no", {MsgResult::Yes, MsgResult::No}, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture and its take are shared by all rows. Each row therefore clears the dialog
        // log and powers on again.
        dialogs.shown.clear();
        take.setEnabled(true);
        EXPECT_EQ(buttons(), kBeforeFirstTake);
        take.record();
        waitForSound(300);
        ASSERT_EQ(buttons(), kRecording);
        for (MsgResult a : c.answers) dialogs.answer(a);
        const QString target = saved(QStringLiteral("at power off"));
        // The file is removed so that the check below reflects only this row's save. A save in an
        // earlier row would otherwise leave it behind.
        QFile::remove(target + QStringLiteral(".wav"));
        if (c.saveName) dialogs.answerSave(target);

        take.setEnabled(false);
        EXPECT_EQ(buttons(), kPowerOff);
        EXPECT_FALSE(take.isRecording());
        EXPECT_FALSE(take.isUnsaved());
        EXPECT_FALSE(take.displayTimer().isActive());
        // After Yes followed by a cancelled dialog, the question is asked again. So "yes, cancel,
        // no" counts two questions.
        expectQuestions(kSaveCurrent, c.questions);
        EXPECT_EQ(isTake(target + QStringLiteral(".wav")), c.saveName);
        EXPECT_FALSE(QFileInfo::exists(takePath())) << "deleted whatever the answer";
    }
}

TEST_F(WaveTakeTest, PowerOffAfterASavedTakeAsksNothing) {
    take.setEnabled(true);
    recordFor(200);
    dialogs.answerSave(saved(QStringLiteral("done")));
    // Saving first means power off finds nothing unsaved.
    take.save();
    take.play();
    // Power off while playing stops the playback, asks nothing for a saved take, and still deletes
    // the temporary file.
    take.setEnabled(false);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(buttons(), kPowerOff);
    EXPECT_FALSE(take.isPlaying());
    EXPECT_FALSE(QFileInfo::exists(takePath()));
    EXPECT_TRUE(isTake(saved(QStringLiteral("done.wav"))));
}

// ---- saving -------------------------------------------------------------------

TEST_F(WaveTakeTest, SaveWritesTheNamedFileAndAsksBeforeReplacingOne) {
    // typed is the name given to the save dialog, and found is the file expected on disk. ".wav"
    // is added only when it is missing, and existsBefore marks the row that must ask before
    // replacing.
    const struct {
        const char* typed;
        const char* found;
        bool existsBefore;
    } cases[] = {
        {"song", "song.wav", false},
        {"second.wav", "second.wav", false},
        {"song", "song.wav", true},  // replaces the first after a Yes
        {"my music folder/take one", "my music folder/take one.wav", false},
    };
    // Creates the subfolder used by the last row, so saving into a path with spaces and a folder
    // part can succeed.
    ASSERT_TRUE(QDir(folders.programFolder()).mkpath(QStringLiteral("my music folder")));
    take.setEnabled(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each row records a fresh take. The previous row saved, so Record asks nothing here.
        recordFor(200);
        const QString found = saved(QString::fromUtf8(c.found));
        EXPECT_EQ(QFileInfo::exists(found), c.existsBefore);
        dialogs.answerSave(saved(QString::fromUtf8(c.typed)));
        // Yes is queued only for the row whose file already exists, to answer the replace
        // question.
        if (c.existsBefore) dialogs.answer(MsgResult::Yes);
        EXPECT_TRUE(take.save());
        EXPECT_EQ(buttons(), kAfterStop);
        EXPECT_FALSE(take.isUnsaved());
        ASSERT_TRUE(isTake(found));
        EXPECT_EQ(bytesOf(found), bytesOf(takePath()));
        // A name that already ends in ".wav" must not get a second extension.
        EXPECT_FALSE(QFileInfo::exists(saved(QString::fromUtf8(c.typed)) + QStringLiteral(".wav.wav")));
    }
    // Across all four rows, the only question asked is the one about replacing "song.wav".
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("song.wav already exists.\nDo you want to replace it?")});

    // A No keeps the file that is there; the take stays unsaved.
    dialogs.shown.clear();
    // Fills second.wav with bytes that are not a take, so any overwrite would be visible.
    QFile old(saved(QStringLiteral("second.wav")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("not a take");
    old.close();
    recordFor(200);
    dialogs.answerSave(saved(QStringLiteral("second.wav")));
    dialogs.answer(MsgResult::No);  // then the dialog opens again and is cancelled
    // save() reports false when the user declines the replace and then cancels the dialog.
    EXPECT_FALSE(take.save());
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(take.isUnsaved());
    // The existing file keeps its bytes after the No.
    EXPECT_EQ(bytesOf(saved(QStringLiteral("second.wav"))), QByteArray("not a take"));
}

TEST_F(WaveTakeTest, UnwritableSaveFolderShowsCannotWriteFileAndKeepsTheTake) {
    // A plain file, used below as if it were a folder.
    const QString plainFile = saved(QStringLiteral("a file"));
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    take.setEnabled(true);
    recordFor(200);
    // A path under a plain file fails with "Not a directory". A path under a missing folder fails
    // with "No such file". Neither leaves a file behind.
    for (const QString& target : {plainFile + QStringLiteral("/take.wav"), saved(QStringLiteral("missing/take.wav"))}) {
        dialogs.answerSave(target);
        EXPECT_FALSE(take.save());
        expectCannotWrite(target, target.contains(QStringLiteral("missing")) ? QStringLiteral("No such file")
                                                                            : QStringLiteral("Not a directory"));
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(buttons(), kAfterStop);
        EXPECT_TRUE(take.isUnsaved());
        // A failed save leaves the temporary take intact and still unsaved.
        EXPECT_TRUE(isTake(takePath()));
    }
    // The take is still offered when the power goes off.
    dialogs.shown.clear();
    // Power off still treats the take as unsaved: Yes and a name write it out under the new name.
    dialogs.answer(MsgResult::Yes);
    dialogs.answerSave(saved(QStringLiteral("rescued")));
    take.setEnabled(false);
    EXPECT_EQ(dialogs.texts(), QStringList{kSaveCurrent});
    EXPECT_TRUE(isTake(saved(QStringLiteral("rescued.wav"))));
}

TEST_F(WaveTakeTest, DeletedTakeBeforeSaveIsReportedAndStillCounts) {
    take.setEnabled(true);
    recordFor(200);
    // Removes the temporary file behind the take's back, between Stop and Save.
    ASSERT_TRUE(QFile::remove(takePath()));
    dialogs.answerSave(saved(QStringLiteral("late")));
    EXPECT_FALSE(take.save());
    expectError(QStringLiteral("The recorded take is missing"));
    EXPECT_FALSE(QFileInfo::exists(saved(QStringLiteral("late.wav"))));
    // The take still counts as unsaved, so power off or Record will still ask about it.
    EXPECT_TRUE(take.isUnsaved());
    EXPECT_EQ(buttons(), kAfterStop);
    take.play();
    // Play finds no file and reports it. The buttons stay as after Stop.
    expectError(QStringLiteral("File not found"));
    EXPECT_EQ(buttons(), kAfterStop);
    // Record asks before the (lost) take is given up, then records.
    dialogs.answer(MsgResult::Yes);
    take.record();
    // Record still asks before dropping the lost take. With Yes queued, it goes on to record.
    EXPECT_EQ(dialogs.shown.back().text, kNewRecord);
    EXPECT_EQ(buttons(), kRecording);
    waitForSound(100);
    take.stop();
    EXPECT_TRUE(isTake(takePath()));
}

TEST_F(WaveTakeTest, TakeThatCannotBeWrittenStaysWithTheDeviceUntilSaved) {
    take.setEnabled(true);
    take.record();
    waitForSound(300);
    // Something took the temporary file's place.
    ASSERT_TRUE(QDir().mkdir(takePath()));
    take.stop();
    expectCannotWrite(takePath(), QStringLiteral("not a regular file"));
    // The take cannot be played from disk, so Play stays off. Record and Save stay on, and the
    // take remains with the device.
    EXPECT_EQ(buttons(), (WaveButtons{false, false, true, true}));
    EXPECT_TRUE(take.isUnsaved());
    EXPECT_TRUE(take.deviceHoldsTake());

    dialogs.answerSave(saved(QStringLiteral("from the device")));
    // Save writes the take that the device still holds, not the blocked temporary path.
    EXPECT_TRUE(take.save());
    EXPECT_FALSE(take.isUnsaved());
    const WaveFile w = readWave(saved(QStringLiteral("from the device.wav")));
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.channels, 2);
    // At least 300 ms were recorded. 44100*2/10 = 8820 interleaved samples is 0.1 s of stereo, so
    // the saved take must be longer than that.
    EXPECT_GT(w.samples.size(), 44100u * 2 / 10);

    // With the folder gone, the next take can be written normally. Record lets go of the take the
    // device held.
    ASSERT_TRUE(QDir().rmdir(takePath()));
    take.record();
    EXPECT_FALSE(take.deviceHoldsTake());
    EXPECT_EQ(buttons(), kRecording);
    waitForSound(100);
    take.stop();
    EXPECT_EQ(buttons(), kAfterStop);
    EXPECT_TRUE(isTake(takePath()));
}

// ---- faults of the machine ----------------------------------------------------

TEST_F(WaveTakeTest, NoSoundServerShowsNoRecordingDeviceAndKeepsRecordUsable) {
    ::setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    ::setenv("PULSE_SERVER", "unix:/nonexistent/vemo-no-server", 1);
    // The environment set above sends SDL to a PulseAudio server socket that does not exist, so
    // opening the recording device fails.
    take.setEnabled(true);
    take.record();
    expectError(QStringLiteral("No recording device"));
    EXPECT_EQ(dialogs.shown.size(), 1u);
    // After a failed start, the buttons are as before the first take, so Record can be pressed
    // again.
    EXPECT_EQ(buttons(), kBeforeFirstTake);
    EXPECT_FALSE(take.isRecording());
    EXPECT_FALSE(take.displayTimer().isActive());
    // Each new try shows the error again and asks nothing, because no take exists.
    take.record();
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(buttons(), kBeforeFirstTake);
    take.setEnabled(false);
    EXPECT_EQ(dialogs.shown.size(), 2u) << "no take, no question";
}

// A folder of its own, made before the fixture's members exist.
struct FolderWithBlanks {
    // The folder name contains spaces, and only the owner may read, write and enter it.
    FolderWithBlanks() {
        path = parent.path() + QStringLiteral("/temp folder alias mysound");
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The QTemporaryDir removes the parent, and with it the folder, when the fixture is destroyed.
    QTemporaryDir parent;
    QString path;
};

// Base classes are built in the order listed. FolderWithBlanks is first, so the folder exists
// before WaveTakeTest hands its path to WaveTake.
class WaveTakeBlanksTest : private FolderWithBlanks, public WaveTakeTest {
protected:
    WaveTakeBlanksTest() : FolderWithBlanks(), WaveTakeTest(FolderWithBlanks::path) {}
};

TEST_F(WaveTakeBlanksTest, TempFolderWithBlanksRecordsPlaysAndSaves) {
    // The temporary take's path must contain the blanks of its folder.
    EXPECT_TRUE(takePath().contains(QLatin1Char(' ')));
    take.setEnabled(true);
    recordFor(300);
    EXPECT_TRUE(isTake(takePath()));
    take.play();
    EXPECT_EQ(buttons(), kPlaying);
    take.stop();
    dialogs.answerSave(saved(QStringLiteral("with blanks")));
    EXPECT_TRUE(take.save());
    EXPECT_TRUE(isTake(saved(QStringLiteral("with blanks.wav"))));
    // Nothing in record, play or save may report an error because of the spaces.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
}

class WaveTakeNoTempTest : public WaveTakeTest {
protected:
    // An empty string is not null. The constructor therefore uses it as the folder itself instead
    // of picking a private one.
    WaveTakeNoTempTest() : WaveTakeTest(QStringLiteral("")) {}
};

TEST_F(WaveTakeNoTempTest, NoPrivateFolderRefusesToRecord) {
    take.setEnabled(true);
    take.record();
    expectError(QStringLiteral("No private temporary folder"));
    EXPECT_EQ(buttons(), kBeforeFirstTake);
    // Besides the error, no take file may be made at the root from the empty folder.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp.wav")));
}

// ---- kept at shutdown, offered at the next start --------------------------------

struct KeepCase {
    const char* name;
    std::function<void(WaveTakeTest&)> before;
    bool kept;  // a take waits at the keep path
};

TEST_F(WaveTakeTest, ShutdownKeepsAnUnsavedTakeWithoutAskingAndEndsAsPowerOff) {
    // Every row writes to this one path. It is removed before each row.
    const QString keep = saved(QStringLiteral("kept take.wav"));
    const KeepCase cases[] = {
        {"no take", [](WaveTakeTest& t) { t.take.setEnabled(true); }, false},
        {"recording",
         [](WaveTakeTest& t) {
             t.take.setEnabled(true);
             t.take.record();
             t.waitForSound(300);
         },
         true},
        {"after Stop",
         [](WaveTakeTest& t) {
             t.take.setEnabled(true);
             t.recordFor(300);
         },
         true},
        {"playing",
         [](WaveTakeTest& t) {
             t.take.setEnabled(true);
             t.recordFor(300);
             t.take.play();
         },
         true},
        {"saved",
         [](WaveTakeTest& t) {
             t.take.setEnabled(true);
             t.recordFor(300);
             t.dialogs.answerSave(t.saved(QStringLiteral("already saved")));
             t.take.save();
         },
         false},
        {"held by the device",
         [](WaveTakeTest& t) {
             t.take.setEnabled(true);
             t.take.record();
             t.waitForSound(300);
             // The folder at the temporary path makes Stop fail to write, leaving the take with
             // the device. Removing the folder afterwards shows that shutdown keeps the device's
             // take.
             QDir().mkdir(t.takePath());
             t.take.stop();
             QDir().rmdir(t.takePath());
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(keep);
        // Every `before` powers on first, because the previous row ended at power off.
        c.before(*this);
        dialogs.shown.clear();
        // Keeping reports success even when there is no take to keep, and it never asks a
        // question.
        EXPECT_TRUE(take.keepTakeAtShutdown(keep));
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(buttons(), kPowerOff);
        EXPECT_FALSE(take.isRecording());
        EXPECT_FALSE(take.isPlaying());
        EXPECT_FALSE(take.isUnsaved());
        EXPECT_FALSE(take.deviceHoldsTake());
        // Afterwards, no take is held anywhere in the recorder: not on disk, not on the device,
        // not unsaved.
        EXPECT_FALSE(QFileInfo::exists(takePath()));
        EXPECT_EQ(isTake(keep), c.kept);
    }
}

TEST_F(WaveTakeTest, ShutdownTellsWhenTheTakeCannotBeKept) {
    take.setEnabled(true);
    recordFor(200);
    // A keep path in a missing folder makes keeping fail. It still asks nothing and still ends at
    // power off.
    EXPECT_FALSE(take.keepTakeAtShutdown(saved(QStringLiteral("no such folder/kept.wav"))));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(buttons(), kPowerOff);
}

// Each row gives the answers queued for the questions, the names returned by the save dialogs, the
// number of questions expected, and the name the kept take must be saved under.
struct OfferCase {
    const char* name;
    std::vector<MsgResult> answers;
    std::vector<const char*> names;  // what the save dialogs return ("" cancels)
    int questions;
    const char* savedAs;  // null: nothing saved
};

TEST_F(WaveTakeTest, AKeptTakeIsOfferedOnceAndThenDeleted) {
    const OfferCase cases[] = {
        {"yes and a name", {MsgResult::Yes}, {"offered"}, 1, "offered.wav"},
        {"no", {MsgResult::No}, {}, 1, nullptr},
        {"yes, cancel, no", {MsgResult::Yes, MsgResult::No}, {""}, 2, nullptr},
        {"yes, cancel, yes and a name", {MsgResult::Yes, MsgResult::Yes}, {"", "second try"}, 2, "second try.wav"},
    };
    const QString keep = saved(QStringLiteral("kept take.wav"));
    // A 0.2 s, 440 Hz tone stands in the keep path as a take left by an earlier run.
    ASSERT_TRUE(writeToneWave(keep, 440, 0.2));
    const QByteArray kept = bytesOf(keep);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row deletes the kept file, so it is written again before each later row.
        if (!QFileInfo::exists(keep)) { ASSERT_TRUE(writeToneWave(keep, 440, 0.2)); }
        dialogs.shown.clear();
        for (MsgResult a : c.answers) dialogs.answer(a);
        // An empty entry queues a null name, which the save dialog returns as cancelled.
        for (const char* n : c.names) dialogs.answerSave(*n ? saved(QString::fromUtf8(n)) : QString());
        // The question quotes the file's time and must be built before the offer deletes the file.
        const QString question = keptQuestion(keep);
        take.offerKeptTake(keep);
        expectQuestions(question, c.questions);
        // Whatever the answers, the kept file is gone after one offer, so it is never offered
        // twice.
        EXPECT_FALSE(QFileInfo::exists(keep));
        if (c.savedAs) { EXPECT_EQ(bytesOf(saved(QString::fromUtf8(c.savedAs))), kept); }
        EXPECT_EQ(buttons(), kPowerOff) << "the recorder itself is untouched";
        dialogs.shown.clear();
        take.offerKeptTake(keep);  // nothing kept any more: nothing asked
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

// A take that a killed run left in the private folder, its header behind
// its sound, is made whole and offered at the next start like a kept one; a
// take of a copy still running, or a file that is no take, is not.
TEST_F(WaveTakeTest, ATakeLeftByAKilledRunIsMadeWholeAndOffered) {
    QProcess gone;
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForFinished(5000));
    // The pid of a process that has already finished. If none is reported, 999999 is used.
    const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 999999;
    // A whole take of 0.5 s, then cut off and its header made stale, as a
    // kill leaves a file whose last writes have not reached the header.
    const QString left = temp + QStringLiteral("/take-%1-AbC123.wav").arg(deadPid);
    ASSERT_TRUE(writeToneWave(left, 440, 0.5));
    QByteArray bytes = bytesOf(left);
    // With a 44-byte header and 4 bytes per stereo frame, an 88244-byte file gives (88244-44)/4 =
    // 22050 frames. The repaired take must hold exactly that many frames.
    const int frames = (bytes.size() - 44) / 4;
    // Three bytes are less than one frame. The repair must drop them rather than count a partial
    // frame.
    bytes.append(3, '\x11');                           // a partial frame at the end
    // In the 44-byte RIFF header, bytes 4-7 hold the file's chunk size and bytes 40-43 the data
    // size. Zeroing them is the stale header a kill can leave.
    for (int i : {4, 5, 6, 7, 40, 41, 42, 43}) bytes[i] = 0;  // sizes not yet written
    {
        QFile f(left);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A take named with this process's pid belongs to a run still going and must be left alone.
    const QString running = temp + QStringLiteral("/take-%1-XyZ789.wav").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(writeToneWave(running, 440, 0.2));
    // A file of a dead run that is not a wave. It is deleted and reported once on stderr.
    const QString junk = temp + QStringLiteral("/take-%1-Junk00.wav").arg(deadPid);
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a wave at all");
    }

    const QString keep = saved(QStringLiteral("kept take.wav"));
    dialogs.answer(MsgResult::Yes);
    dialogs.answerSave(saved(QStringLiteral("rescued")));
    // stderr is captured so the test can check that the unreadable file is reported exactly once.
    testing::internal::CaptureStderr();
    take.offerKeptTake(keep);
    const std::string err = testing::internal::GetCapturedStderr();
    // Only the repaired take is offered. The running copy's take and the junk file are never asked
    // about.
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("A take recorded until ")));
    EXPECT_TRUE(dialogs.shown[0].text.endsWith(QStringLiteral(" was kept from an earlier run.\n") + kSaveCurrent));
    const WaveFile rescued = readWave(saved(QStringLiteral("rescued.wav")));
    ASSERT_TRUE(rescued.ok);
    // samples holds both channels, so half its size is the number of frames, which must match the
    // count taken before the cut.
    EXPECT_EQ(static_cast<int>(rescued.samples.size() / 2), frames);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_FALSE(QFileInfo::exists(keep));
    EXPECT_TRUE(QFileInfo::exists(running)) << "the take of a running copy was taken";
    EXPECT_FALSE(QFileInfo::exists(junk));
    EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;
    // The report is exactly one line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// A take stopped but not saved when its run was killed is offered at the next
// start too; the mark that says so follows the take (there while unsaved, gone
// once saved), and a mark of a run still going is left alone.
TEST_F(WaveTakeTest, AStoppedTakeThatAKilledRunDidNotSaveIsOffered) {
    // The mark lies next to the temporary take and holds the pid of the run whose stopped take is
    // unsaved.
    const QString mark = takePath() + QStringLiteral(".unsaved");
    take.setEnabled(true);
    recordFor(200);
    ASSERT_TRUE(take.isUnsaved());
    EXPECT_EQ(bytesOf(mark), QByteArray::number(QCoreApplication::applicationPid()));
    dialogs.answerSave(saved(QStringLiteral("first")));
    ASSERT_TRUE(take.save());
    // Saving removes the mark, so a later kill would leave nothing to offer.
    EXPECT_FALSE(QFileInfo::exists(mark)) << "saved: nothing to offer after a kill";
    take.setEnabled(false);

    // What a killed run leaves: its stopped take and its mark (999999: no process).
    ASSERT_TRUE(writeToneWave(takePath(), 440, 0.3));
    const QByteArray left = bytesOf(takePath());
    const QString keep = saved(QStringLiteral("kept take.wav"));
    const struct {
        qint64 owner;
        bool offered;
    } cases[] = {{QCoreApplication::applicationPid(), false}, {999999, true}};
    for (const auto& c : cases) {
        {
            QFile f(mark);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::number(c.owner));
        }
        dialogs.shown.clear();
        dialogs.answer(MsgResult::Yes);
        dialogs.answerSave(saved(QStringLiteral("rescued")));
        take.offerKeptTake(keep);
        EXPECT_EQ(dialogs.shown.size(), c.offered ? 1u : 0u) << c.owner;
        if (c.offered) {
            // The rescued file is the left take byte for byte, and both the mark and the take are
            // removed afterwards.
            EXPECT_EQ(bytesOf(saved(QStringLiteral("rescued.wav"))), left);
            EXPECT_FALSE(QFileInfo::exists(mark));
            EXPECT_FALSE(QFileInfo::exists(takePath()));
        }
    }
}

}  // namespace
