// SPDX-License-Identifier: GPL-3.0-or-later
// The "WAVE Recorder  " frame as a user meets it: its buttons clicked, its
// questions answered, its files found on disk. SDL's dummy driver records
// silence here; the sound itself is checked in test_wave_sound.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <memory>

#include "base/appstate.h"
#include "app/toolkit/toolkit.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"
#include "wave/waverecorder.h"
#include "wavefiles.h"
#include "wavepanel.h"

namespace {

constexpr Buttons kPowerOff{false, false, false, false};
constexpr Buttons kBeforeFirstTake{false, false, true, false};
constexpr Buttons kRecording{false, true, false, false};
constexpr Buttons kAfterStop{true, false, true, true};
constexpr Buttons kPlaying{false, true, false, true};

const QString kNewRecord = QStringLiteral("New Record?, No To Save / Yes For New Record");
const QString kSaveCurrent = QStringLiteral("Save Current Recorded Music");

class WaveRecorderTest : public WavePanelFixture {
protected:
    explicit WaveRecorderTest(const QString& tempFolder = QString()) : WavePanelFixture(tempFolder) {}
    // Waits at least `ms`, and until the device has delivered something.
    void waitForSound(int ms) {
        QTest::qWait(ms);
        for (int i = 0; i < 40 && rec->getstatusRec().startsWith(QStringLiteral("Recorded : 0 ")); ++i) {
            QTest::qWait(50);
        }
    }
    void recordFor(int ms) {
        click(2);
        ASSERT_EQ(buttons(), kRecording);
        waitForSound(ms);
        click(1);
        ASSERT_EQ(buttons(), kAfterStop);
    }
    QString takePath() const { return rec->tempWavePath(); }
    QString saved(const QString& name) const { return folders.file(name); }
    const ScriptedDialogs::Shown* lastShown() const { return dialogs.shown.empty() ? nullptr : &dialogs.shown.back(); }
    void expectError(const QString& text) const {
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.back().text, text);
        EXPECT_EQ(dialogs.shown.back().title, QStringLiteral("ERROR!"));
        EXPECT_EQ(dialogs.shown.back().icon, MsgIcon::Information);
        EXPECT_LE(dialogs.shown.back().text.size(), 31);
    }

};

::testing::AssertionResult isTake(const QString& path) {
    const WaveFile w = readWave(path);
    if (w.ok && w.channels == 2 && w.rate == 44100 && !w.samples.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path.toStdString() << ": readable " << w.ok << ", " << w.channels
                                         << " channels at " << w.rate << ", " << w.samples.size() << " samples, "
                                         << QFileInfo(path).size() << " bytes on disk";
}

TEST_F(WaveRecorderTest, FrameHoldsFourPictureButtonsAndTheGreenDisplay) {
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rec->cmdWave[i]->parentWidget(), frame);
        EXPECT_EQ(rec->cmdWave[i]->size(), QSize(toolkit::px(495), toolkit::px(435)));
        EXPECT_FALSE(rec->cmdWave[i]->icon().isNull()) << i;
    }
    EXPECT_EQ(buttons(), kPowerOff);
    EXPECT_EQ(rec->lblwav->size(), QSize(toolkit::px(2535), toolkit::px(405)));
    EXPECT_EQ(toolkit::backColor(rec->lblwav), 0x000000u);
    EXPECT_EQ(toolkit::foreColor(rec->lblwav), 0x00FF00u);
    EXPECT_TRUE(rec->lblwav->font().bold());
    EXPECT_EQ(rec->TmrWav->interval(), 500);
    EXPECT_FALSE(rec->TmrWav->isActive());
    EXPECT_TRUE(frame->rect().contains(rec->lblwav->geometry()));
    // The take lives in the private temporary folder.
    EXPECT_EQ(QFileInfo(takePath()).absolutePath(), QFileInfo(temp).absoluteFilePath());
}

TEST_F(WaveRecorderTest, RecordStopPlayStopFollowTheButtonTable) {
    rec->setWaveRecorderEnabled(true);
    EXPECT_EQ(buttons(), kBeforeFirstTake);

    QElapsedTimer sinceRecord;
    sinceRecord.start();
    click(2);
    EXPECT_EQ(buttons(), kRecording);
    EXPECT_TRUE(rec->TmrWav->isActive());
    QTest::qWait(1700);
    // The timer has shown the growing take.
    EXPECT_TRUE(rec->lblwav->text().startsWith(QStringLiteral("Recorded : "))) << rec->lblwav->text().toStdString();
    EXPECT_TRUE(rec->lblwav->text().endsWith(QStringLiteral("\r\nLength : 0:1"))) << rec->lblwav->text().toStdString();
    const qint64 secondsBefore = sinceRecord.elapsed() / 1000;
    click(1);
    const qint64 secondsAfter = sinceRecord.elapsed() / 1000;
    EXPECT_EQ(buttons(), kAfterStop);
    EXPECT_FALSE(rec->TmrWav->isActive());
    ASSERT_TRUE(isTake(takePath()));
    const WaveFile take = readWave(takePath());
    const qint64 bytes = static_cast<qint64>(take.samples.size()) * 2;
    QLocale grouped;
    grouped.setNumberOptions({});
    const QString firstLine = QStringLiteral("Recorded : ") + grouped.toString(bytes) + QStringLiteral(" KB\r\nLength : 0:");
    EXPECT_TRUE(rec->lblwav->text() == firstLine + QString::number(secondsBefore) ||
                rec->lblwav->text() == firstLine + QString::number(secondsAfter))
        << rec->lblwav->text().toStdString();
    EXPECT_EQ(rec->lastWavePath(), takePath());
    EXPECT_TRUE(rec->waveUnsaved());

    click(0);
    EXPECT_EQ(buttons(), kPlaying);
    EXPECT_TRUE(rec->wavePlaying());
    QTest::qWait(200);
    click(1);
    EXPECT_EQ(buttons(), kAfterStop);
    EXPECT_FALSE(rec->wavePlaying());
    // After a playback the display shows the device's length in milliseconds.
    EXPECT_TRUE(rec->lblwav->text().startsWith(QStringLiteral("Recorded : ") + grouped.toString(bytes * 1000 / 176400) +
                                               QStringLiteral(" KB")))
        << rec->lblwav->text().toStdString();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
}

TEST_F(WaveRecorderTest, RecordAgainAnsweredYesDropsTheOldTakeAndRecords) {
    rec->setWaveRecorderEnabled(true);
    recordFor(600);
    const qint64 firstSize = QFileInfo(takePath()).size();
    dialogs.answer(MsgResult::Yes);
    click(2);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kNewRecord);
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Info"));
    EXPECT_TRUE(dialogs.saveFilters.isEmpty());
    EXPECT_EQ(buttons(), kRecording);
    EXPECT_FALSE(QFileInfo::exists(takePath())) << "the old take is deleted";
    QTest::qWait(150);
    click(1);
    EXPECT_EQ(buttons(), kAfterStop);
    ASSERT_TRUE(isTake(takePath()));
    EXPECT_LT(QFileInfo(takePath()).size(), firstSize);
}

TEST_F(WaveRecorderTest, RecordAgainAnsweredNoOpensTheSaveDialogAndRecordsNothing) {
    rec->setWaveRecorderEnabled(true);
    recordFor(300);
    const QByteArray take = [&] {
        QFile f(takePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // First No with a cancelled dialog, then No with a name.
    click(2);
    EXPECT_EQ(dialogs.texts(), QStringList{kNewRecord});
    EXPECT_EQ(dialogs.saveFilters, QStringList{QStringLiteral("Wave File(*.wav)")});
    EXPECT_EQ(buttons(), kAfterStop);
    EXPECT_FALSE(rec->waveRecording());
    EXPECT_TRUE(rec->waveUnsaved());

    dialogs.answer(MsgResult::No);
    dialogs.answerSave(saved(QStringLiteral("kept")));
    click(2);
    EXPECT_EQ(dialogs.texts(), (QStringList{kNewRecord, kNewRecord}));
    EXPECT_EQ(buttons(), kAfterStop);
    EXPECT_FALSE(rec->waveRecording());
    EXPECT_FALSE(rec->waveUnsaved());
    QFile keptFile(saved(QStringLiteral("kept.wav")));
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptFile.readAll(), take);

    // Saved: the next Record asks nothing.
    click(2);
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(buttons(), kRecording);
    click(1);
}

TEST_F(WaveRecorderTest, SaveWritesTheNamedFileAndAsksBeforeReplacingOne) {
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
    ASSERT_TRUE(QDir(folders.programFolder()).mkpath(QStringLiteral("my music folder")));
    rec->setWaveRecorderEnabled(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        recordFor(200);
        const QString found = saved(QString::fromUtf8(c.found));
        EXPECT_EQ(QFileInfo::exists(found), c.existsBefore);
        dialogs.answerSave(saved(QString::fromUtf8(c.typed)));
        if (c.existsBefore) dialogs.answer(MsgResult::Yes);
        click(3);
        EXPECT_EQ(buttons(), kAfterStop);
        EXPECT_FALSE(rec->waveUnsaved());
        ASSERT_TRUE(isTake(found));
        EXPECT_EQ(QFileInfo(found).size(), QFileInfo(takePath()).size());
        EXPECT_FALSE(QFileInfo::exists(saved(QString::fromUtf8(c.typed)) + QStringLiteral(".wav.wav")));
    }
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("song.wav already exists.\nDo you want to replace it?")});

    // A No keeps the file that is there; the take stays unsaved.
    dialogs.shown.clear();
    QFile old(saved(QStringLiteral("second.wav")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("not a take");
    old.close();
    recordFor(200);
    dialogs.answerSave(saved(QStringLiteral("second.wav")));
    dialogs.answer(MsgResult::No);  // then the dialog opens again and is cancelled
    click(3);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(rec->waveUnsaved());
    EXPECT_EQ(QFileInfo(saved(QStringLiteral("second.wav"))).size(), 10);
}

TEST_F(WaveRecorderTest, SaveWhilePlayingKeepsPlaying) {
    rec->setWaveRecorderEnabled(true);
    recordFor(200);
    click(0);
    dialogs.answerSave(saved(QStringLiteral("during play")));
    click(3);
    EXPECT_EQ(buttons(), kPlaying);
    EXPECT_TRUE(isTake(saved(QStringLiteral("during play.wav"))));
    click(1);
    EXPECT_EQ(buttons(), kAfterStop);
}

struct PowerOffCase {
    const char* name;
    std::vector<MsgResult> answers;
    bool saveName;
    int questions;
};

TEST_F(WaveRecorderTest, PowerOffDuringRecordingStopsAsksAndDeletesTheTake) {
    const PowerOffCase cases[] = {
        {"yes and a name", {MsgResult::Yes}, true, 1},
        {"no", {MsgResult::No}, false, 1},
        // Yes, then the dialog cancelled: asked again, No ends it.
        {"yes, cancel, no", {MsgResult::Yes, MsgResult::No}, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        rec->setWaveRecorderEnabled(true);
        EXPECT_EQ(buttons(), kBeforeFirstTake);
        click(2);
        waitForSound(300);
        ASSERT_EQ(buttons(), kRecording);
        for (MsgResult a : c.answers) dialogs.answer(a);
        const QString target = saved(QStringLiteral("at power off"));
        QFile::remove(target + QStringLiteral(".wav"));
        if (c.saveName) dialogs.answerSave(target);

        rec->setWaveRecorderEnabled(false);
        EXPECT_EQ(buttons(), kPowerOff);
        EXPECT_FALSE(rec->waveRecording());
        EXPECT_FALSE(rec->waveUnsaved());
        EXPECT_FALSE(rec->TmrWav->isActive());
        ASSERT_EQ(static_cast<int>(dialogs.shown.size()), c.questions);
        for (const auto& s : dialogs.shown) {
            EXPECT_EQ(s.text, kSaveCurrent);
            EXPECT_EQ(s.icon, MsgIcon::Question);
            EXPECT_EQ(s.buttons, MsgButtons::YesNo);
            EXPECT_EQ(s.title, QStringLiteral("Info"));
        }
        EXPECT_EQ(isTake(target + QStringLiteral(".wav")), c.saveName);
        EXPECT_FALSE(QFileInfo::exists(takePath())) << "deleted whatever the answer";
    }
}

TEST_F(WaveRecorderTest, PowerOffAfterASavedTakeAsksNothing) {
    rec->setWaveRecorderEnabled(true);
    recordFor(200);
    dialogs.answerSave(saved(QStringLiteral("done")));
    click(3);
    click(0);
    rec->setWaveRecorderEnabled(false);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(buttons(), kPowerOff);
    EXPECT_FALSE(rec->wavePlaying());
    EXPECT_FALSE(QFileInfo::exists(takePath()));
    EXPECT_TRUE(isTake(saved(QStringLiteral("done.wav"))));
}

// ---- faults -----------------------------------------------------------------

TEST_F(WaveRecorderTest, NoSoundServerShowsNoRecordingDeviceAndKeepsRecordUsable) {
    ::setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    ::setenv("PULSE_SERVER", "unix:/nonexistent/vemo-no-server", 1);
    rec->setWaveRecorderEnabled(true);
    click(2);
    expectError(QStringLiteral("No recording device"));
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(buttons(), kBeforeFirstTake);
    EXPECT_FALSE(rec->waveRecording());
    EXPECT_FALSE(rec->TmrWav->isActive());
    click(2);
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(buttons(), kBeforeFirstTake);
    rec->setWaveRecorderEnabled(false);
    EXPECT_EQ(dialogs.shown.size(), 2u) << "no take, no question";
}

TEST_F(WaveRecorderTest, UnwritableSaveFolderShowsCannotWriteFileAndKeepsTheTake) {
    const QString plainFile = saved(QStringLiteral("a file"));
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    rec->setWaveRecorderEnabled(true);
    recordFor(200);
    for (const QString& target : {plainFile + QStringLiteral("/take.wav"), saved(QStringLiteral("missing/take.wav"))}) {
        dialogs.answerSave(target);
        click(3);
        expectError(QStringLiteral("Cannot write file"));
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(buttons(), kAfterStop);
        EXPECT_TRUE(rec->waveUnsaved());
        EXPECT_TRUE(isTake(takePath()));
    }
    // The take is still offered when the power goes off.
    dialogs.shown.clear();
    dialogs.answer(MsgResult::Yes);
    dialogs.answerSave(saved(QStringLiteral("rescued")));
    rec->setWaveRecorderEnabled(false);
    EXPECT_EQ(dialogs.texts(), QStringList{kSaveCurrent});
    EXPECT_TRUE(isTake(saved(QStringLiteral("rescued.wav"))));
}

TEST_F(WaveRecorderTest, DeletedTakeBeforeSaveIsReportedAndStillCounts) {
    rec->setWaveRecorderEnabled(true);
    recordFor(200);
    ASSERT_TRUE(QFile::remove(takePath()));
    dialogs.answerSave(saved(QStringLiteral("late")));
    click(3);
    expectError(QStringLiteral("The recorded take is missing"));
    EXPECT_FALSE(QFileInfo::exists(saved(QStringLiteral("late.wav"))));
    EXPECT_TRUE(rec->waveUnsaved());
    EXPECT_EQ(buttons(), kAfterStop);
    click(0);
    expectError(QStringLiteral("File not found"));
    EXPECT_EQ(buttons(), kAfterStop);
    // Record asks before the (lost) take is given up, then records.
    dialogs.answer(MsgResult::Yes);
    click(2);
    EXPECT_EQ(dialogs.shown.back().text, kNewRecord);
    EXPECT_EQ(buttons(), kRecording);
    waitForSound(100);
    click(1);
    EXPECT_TRUE(isTake(takePath()));
}

TEST_F(WaveRecorderTest, TakeThatCannotBeWrittenStaysWithTheDeviceUntilSaved) {
    rec->setWaveRecorderEnabled(true);
    click(2);
    waitForSound(300);
    // Something took the temporary file's place.
    ASSERT_TRUE(QDir().mkdir(takePath()));
    click(1);
    expectError(QStringLiteral("Cannot write file"));
    EXPECT_EQ(buttons(), (Buttons{false, false, true, true}));
    EXPECT_TRUE(rec->waveUnsaved());
    EXPECT_TRUE(rec->lblwav->text().startsWith(QStringLiteral("Recorded : "))) << rec->lblwav->text().toStdString();

    dialogs.answerSave(saved(QStringLiteral("from the device")));
    click(3);
    EXPECT_FALSE(rec->waveUnsaved());
    const WaveFile w = readWave(saved(QStringLiteral("from the device.wav")));
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.channels, 2);
    EXPECT_GT(w.samples.size(), 44100u * 2 / 10);

    ASSERT_TRUE(QDir().rmdir(takePath()));
    click(2);
    EXPECT_EQ(buttons(), kRecording);
    waitForSound(100);
    click(1);
    EXPECT_EQ(buttons(), kAfterStop);
    EXPECT_TRUE(isTake(takePath()));
}

// A folder of its own, made before the fixture's members exist.
struct FolderWithBlanks {
    FolderWithBlanks() {
        path = parent.path() + QStringLiteral("/temp folder alias mysound");
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir parent;
    QString path;
};

class WaveRecorderBlanksTest : private FolderWithBlanks, public WaveRecorderTest {
protected:
    WaveRecorderBlanksTest() : FolderWithBlanks(), WaveRecorderTest(FolderWithBlanks::path) {}
};

TEST_F(WaveRecorderBlanksTest, TempFolderWithBlanksRecordsPlaysAndSaves) {
    EXPECT_TRUE(takePath().contains(QLatin1Char(' ')));
    rec->setWaveRecorderEnabled(true);
    recordFor(300);
    EXPECT_TRUE(isTake(takePath()));
    click(0);
    EXPECT_EQ(buttons(), kPlaying);
    click(1);
    dialogs.answerSave(saved(QStringLiteral("with blanks")));
    click(3);
    EXPECT_TRUE(isTake(saved(QStringLiteral("with blanks.wav"))));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
}

class WaveRecorderNoTempTest : public WaveRecorderTest {
protected:
    WaveRecorderNoTempTest() : WaveRecorderTest(QStringLiteral("")) {}
};

TEST_F(WaveRecorderNoTempTest, NoPrivateFolderRefusesToRecord) {
    rec->setWaveRecorderEnabled(true);
    click(2);
    expectError(QStringLiteral("No private temporary folder"));
    EXPECT_EQ(buttons(), kBeforeFirstTake);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp.wav")));
}

}  // namespace
