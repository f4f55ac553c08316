// SPDX-License-Identifier: GPL-3.0-or-later
// The "WAVE Recorder  " frame as a user meets it: its buttons clicked, what
// they let press and what the green display shows. The take's rules (its
// questions, saving, the power) are checked without a window in
// test_wavetake; SDL's dummy driver records silence here; the sound itself
// is checked in test_wave_sound.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "app/toolkit/toolkit.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"
#include "app/windows/waverecorder.h"
#include "wavefiles.h"
#include "wavepanel.h"

namespace {

// Each Buttons value lists the four picture buttons' enabled states in cmdWave order: 0 Play, 1
// Stop, 2 Record, 3 Save, as the clicks below use them. With the power off nothing can be pressed;
// before the first take only Record can.
constexpr Buttons kPowerOff{false, false, false, false};
constexpr Buttons kBeforeFirstTake{false, false, true, false};
// While recording only Stop is live. After Stop, Play, Record and Save are live. While playing,
// Stop and Save are.
constexpr Buttons kRecording{false, true, false, false};
constexpr Buttons kAfterStop{true, false, true, true};
constexpr Buttons kPlaying{false, true, false, true};

// The take, rec, frame, folders, temp, dialogs, window, buttons() and click() used below come from
// WavePanelFixture.
class WaveRecorderTest : public WavePanelFixture {
protected:
    // The take's temporary wave, which the tests read back to see what was recorded.
    QString takePath() const { return take->tempWavePath(); }
    // Puts a name into the fixture's folders, so the scripted save answer and the check after it
    // point at the same file.
    QString saved(const QString& name) const { return folders.file(name); }
};

::testing::AssertionResult isTake(const QString& path) {
    // Success needs a readable file with two channels at 44100 Hz and at least one sample. A
    // failure reports each of these and the size on disk.
    const WaveFile w = readWave(path);
    if (w.ok && w.channels == 2 && w.rate == 44100 && !w.samples.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path.toStdString() << ": readable " << w.ok << ", " << w.channels
                                         << " channels at " << w.rate << ", " << w.samples.size() << " samples, "
                                         << QFileInfo(path).size() << " bytes on disk";
}

// Until the take is switched on, the frame shows all four buttons disabled and the display timer
// idle.
TEST_F(WaveRecorderTest, FrameHoldsFourPictureButtonsAndTheGreenDisplay) {
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rec->cmdWave[i]->parentWidget(), frame);
        // Sizes are given in toolkit::px units, so the check holds at any scaling the toolkit
        // applies.
        EXPECT_EQ(rec->cmdWave[i]->size(), QSize(toolkit::px(495), toolkit::px(435)));
        EXPECT_FALSE(rec->cmdWave[i]->icon().isNull()) << i;
    }
    EXPECT_EQ(buttons(), kPowerOff);
    EXPECT_EQ(rec->lblwav->size(), QSize(toolkit::px(2535), toolkit::px(405)));
    EXPECT_EQ(toolkit::backColor(rec->lblwav), 0x000000u);
    EXPECT_EQ(toolkit::foreColor(rec->lblwav), 0x00FF00u);
    EXPECT_TRUE(rec->lblwav->font().bold());
    // The display is refreshed every 500 ms, but only while a take is recording.
    EXPECT_EQ(rec->TmrWav->interval(), 500);
    EXPECT_FALSE(rec->TmrWav->isActive());
    // The green display must lie wholly inside the frame.
    EXPECT_TRUE(frame->rect().contains(rec->lblwav->geometry()));
    // The take lives in the private temporary folder.
    EXPECT_EQ(QFileInfo(takePath()).absolutePath(), QFileInfo(temp).absoluteFilePath());
}

TEST_F(WaveRecorderTest, RecordStopPlayStopFollowTheButtonTable) {
    // Switching the power on alone makes only Record pressable.
    take->setEnabled(true);
    EXPECT_EQ(buttons(), kBeforeFirstTake);

    // Started just before Record is clicked, so its whole seconds bracket the seconds the display
    // counts.
    QElapsedTimer sinceRecord;
    sinceRecord.start();
    click(2);
    EXPECT_EQ(buttons(), kRecording);
    EXPECT_TRUE(rec->TmrWav->isActive());
    // 1700 ms covers at least three 500 ms ticks. The last of them comes between 1 and 2 seconds
    // in, so the display ends in "0:1".
    QTest::qWait(1700);
    // The timer has shown the growing take.
    EXPECT_TRUE(rec->lblwav->text().startsWith(QStringLiteral("Recorded : "))) << rec->lblwav->text().toStdString();
    EXPECT_TRUE(rec->lblwav->text().endsWith(QStringLiteral("\r\nLength : 0:1"))) << rec->lblwav->text().toStdString();
    // The Stop click may fall either side of a whole second, so the count is taken both before and
    // after it, and either value is accepted.
    const qint64 secondsBefore = sinceRecord.elapsed() / 1000;
    click(1);
    const qint64 secondsAfter = sinceRecord.elapsed() / 1000;
    EXPECT_EQ(buttons(), kAfterStop);
    EXPECT_FALSE(rec->TmrWav->isActive());
    ASSERT_TRUE(isTake(takePath()));
    const WaveFile recorded = readWave(takePath());
    // Each 16-bit sample is two bytes and the samples hold both channels. For example, 2 s gives
    // 88200 frames, 176400 samples and 352800 bytes.
    const qint64 bytes = static_cast<qint64>(recorded.samples.size()) * 2;
    QLocale grouped;
    // Clearing the number options keeps group separators, as in "352,800", matching how the
    // display formats the size in the default locale.
    grouped.setNumberOptions({});
    const QString firstLine = QStringLiteral("Recorded : ") + grouped.toString(bytes) + QStringLiteral(" KB\r\nLength : 0:");
    EXPECT_TRUE(rec->lblwav->text() == firstLine + QString::number(secondsBefore) ||
                rec->lblwav->text() == firstLine + QString::number(secondsAfter))
        << rec->lblwav->text().toStdString();
    // The stopped take is the last wave and is not yet saved.
    EXPECT_EQ(take->lastWavePath(), takePath());
    EXPECT_TRUE(take->isUnsaved());

    click(0);
    EXPECT_EQ(buttons(), kPlaying);
    EXPECT_TRUE(take->isPlaying());
    // Lets playback run for 200 ms before Stop.
    QTest::qWait(200);
    click(1);
    EXPECT_EQ(buttons(), kAfterStop);
    // The display check that follows expects bytes × 1000 / 176400, that is, 176400 bytes per
    // second. For example, 352800 bytes show as 2,000.
    EXPECT_FALSE(take->isPlaying());
    // After a playback the display shows the device's length in milliseconds.
    EXPECT_TRUE(rec->lblwav->text().startsWith(QStringLiteral("Recorded : ") + grouped.toString(bytes * 1000 / 176400) +
                                               QStringLiteral(" KB")))
        << rec->lblwav->text().toStdString();
    // No error box may appear anywhere in the record, stop, play and stop sequence.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
}

// One row per button: the state the take is brought to, the button clicked, and the buttons and
// take flags expected afterwards.
struct ClickCase {
    const char* name;
    int button;
    std::function<void(WaveTake&)> before;  // brings the take to where the button is pressed
    Buttons shown;
    // Expected take flags after the click.
    bool recording, playing, unsaved;
};

TEST_F(WaveRecorderTest, EachButtonRunsItsStepAndTheFrameShowsWhereTheTakeIs) {
    // Brings the take to the after-Stop state: powered on, 200 ms recorded, stopped, and unsaved.
    const auto afterStop = [](WaveTake& t) {
        t.setEnabled(true);
        t.record();
        QTest::qWait(200);
        t.stop();
    };
    // Record starts from power-on, Stop from a running recording, and Play and Save from a stopped
    // take. Only Save clears the unsaved flag.
    const ClickCase cases[] = {
        {"Record", 2, [](WaveTake& t) { t.setEnabled(true); }, kRecording, true, false, false},
        {"Stop",
         1,
         [](WaveTake& t) {
             t.setEnabled(true);
             t.record();
             QTest::qWait(200);
         },
         kAfterStop, false, false, true},
        {"Play", 0, afterStop, kPlaying, false, true, true},
        {"Save", 3, afterStop, kAfterStop, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Powers the take off before each row's own setup, so each row builds its state from the
        // same starting point.
        take->setEnabled(false);
        dialogs.shown.clear();
        c.before(*take);
        // Cleared after the setup, because setup may stop a take itself; the display check then
        // sees only what the click wrote.
        rec->lblwav->clear();
        // Scripts the save dialog's answer without an extension. The check below looks for the
        // name with ".wav" added.
        dialogs.answerSave(saved(QStringLiteral("saved by the button")));
        // Removes a file left by an earlier row, so only this row's click can create it.
        QFile::remove(saved(QStringLiteral("saved by the button.wav")));
        // Clicking a disabled button would do nothing and leave the row testing nothing, so the
        // row stops here instead.
        ASSERT_TRUE(rec->cmdWave[static_cast<size_t>(c.button)]->isEnabled());
        click(c.button);
        EXPECT_EQ(buttons(), c.shown);
        EXPECT_EQ(take->isRecording(), c.recording);
        EXPECT_EQ(take->isPlaying(), c.playing);
        EXPECT_EQ(take->isUnsaved(), c.unsaved);
        // Only the Save row may leave a readable take under the chosen name.
        EXPECT_EQ(isTake(saved(QStringLiteral("saved by the button.wav"))), c.button == 3);
        // Stop shows the take's length on the display.
        EXPECT_EQ(rec->lblwav->text().startsWith(QStringLiteral("Recorded : ")), c.button == 1)
            << rec->lblwav->text().toStdString();
        // Drops the scripted save answer, used or not, so it cannot answer a later row's dialog.
        dialogs.savePaths.clear();
        // Ends any recording or playback the click left running before the next row.
        if (take->isPlaying() || take->isRecording()) take->stop();
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
}

// A second frame built over a take it does not own must draw from that take, follow its changes
// and send clicks to it.
TEST_F(WaveRecorderTest, AFrameOverATakeHeldElsewhereShowsItAndDrivesIt) {
    TestFolders own;
    // This take has its own folders and is separate from the fixture's take.
    WaveTake take(dialogs, own.tempFolder());
    take.setEnabled(true);
    QGroupBox other(QStringLiteral("WAVE Recorder  "), &window);
    // The panel is built while the take is already powered on.
    WaveRecorder panel(&other, take);
    const auto shown = [&] {
        Buttons b{};
        for (size_t i = 0; i < 4; ++i) b[i] = panel.cmdWave[i]->isEnabled();
        return b;
    };
    EXPECT_EQ(shown(), kBeforeFirstTake) << "drawn from the take at once";
    // The panel uses the take's own display timer rather than one of its own.
    EXPECT_EQ(panel.TmrWav, &take.displayTimer());
    QTest::mouseClick(panel.cmdWave[2], Qt::LeftButton);
    EXPECT_TRUE(take.isRecording());
    EXPECT_EQ(shown(), kRecording);
    // The fixture's frame stays powered off, showing that the two takes share no state.
    EXPECT_EQ(buttons(), kPowerOff) << "the frame's own take is another";
    QTest::qWait(200);
    // Stopping through the take itself, not through a click, must still update the panel.
    take.stop();
    EXPECT_EQ(shown(), kAfterStop);
    EXPECT_TRUE(panel.lblwav->text().startsWith(QStringLiteral("Recorded : "))) << panel.lblwav->text().toStdString();
    // Powering the take off disables all of the panel's buttons.
    take.setEnabled(false);
    EXPECT_EQ(shown(), kPowerOff);
}

}  // namespace
