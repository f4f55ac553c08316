// The wave recorder on the test's PulseAudio server: a tone played into the
// null sink is recorded from its monitor, and the take is heard when played.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cstdlib>
#include <memory>

#include "app/toolkit/appstate.h"
#include "app/toolkit/toolkit.h"
#include "support/audiocheck.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"
#include "wave/waverecorder.h"
#include "wavefiles.h"
#include "wavepanel.h"

namespace {

constexpr Buttons kRecording{false, true, false, false};
constexpr Buttons kAfterStop{true, false, true, true};
constexpr Buttons kPlaying{false, true, false, true};
constexpr uint32_t kOneBuffer = 1024 * 4;  // one SDL capture buffer of 16-bit stereo frames

class WaveSoundTest : public WavePanelFixture {};

// The byte count on the first line of the display.
qint64 recordedBytes(const QString& status) {
    QString digits;
    for (QChar c : status.section(QLatin1Char('\r'), 0, 0)) {
        if (c.isDigit()) digits += c;
    }
    return digits.toLongLong();
}

// Plays raw 16-bit stereo samples into the default sink (the null sink).
bool startTone(QProcess& pacat, const QString& rawFile) {
    pacat.setProgram(QStringLiteral("pacat"));
    pacat.setArguments({QStringLiteral("--playback"), QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                        QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                        QStringLiteral("--latency-msec=20"), rawFile});
    pacat.start();
    if (!pacat.waitForStarted(5000)) return false;
    QTest::qWait(300);  // the stream is connected and the tone reaches the monitor
    return pacat.state() == QProcess::Running;
}

TEST_F(WaveSoundTest, RecordCapturesTheToneFromTheMonitorAndPlayPlaysItBack) {
    const QString raw = folders.file(QStringLiteral("tone660.raw"));
    {
        QFile f(raw);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(toneSamples(660.0, 3.0, 0.5));
    }
    QProcess pacat;
    ASSERT_TRUE(startTone(pacat, raw));

    rec->setWaveRecorderEnabled(true);
    QElapsedTimer sinceRecord;
    sinceRecord.start();
    click(2);
    ASSERT_EQ(buttons(), kRecording) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    // A new capture stream of the test server may take a moment to start
    // delivering; from its first buffer on nothing may be missing.
    QString status = rec->getstatusRec();
    for (int i = 0; i < 600 && status.startsWith(QStringLiteral("Recorded : 0 ")); ++i) {
        QTest::qWait(5);
        status = rec->getstatusRec();
    }
    QElapsedTimer sinceFirstData;
    sinceFirstData.start();
    const qint64 firstBytes = recordedBytes(status);
    ASSERT_GT(firstBytes, 0) << "no sound arrived in 3 s";
    QTest::qWait(2000);
    const qint64 capturedMs = sinceFirstData.elapsed();
    const qint64 shownSecondsMin = sinceRecord.elapsed() / 1000;
    click(1);
    const qint64 shownSecondsMax = sinceRecord.elapsed() / 1000;
    ASSERT_EQ(buttons(), kAfterStop);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();

    const WaveHeader h = readWaveHeader(rec->tempWavePath());
    expectCanonicalPcmHeader(h);
    // 2 s (352,800 bytes, or the time measured) with nothing dropped: the data
    // arrives in whole buffers, so each end of the stretch is known to one buffer.
    EXPECT_NEAR(static_cast<double>(h.dataSize - firstBytes), capturedMs * 176.4, 2 * kOneBuffer)
        << h.dataSize << " bytes, the first " << firstBytes << ", then " << capturedMs << " ms";
    EXPECT_GE(capturedMs, 2000);

    const WaveFile take = readWave(rec->tempWavePath());
    ASSERT_TRUE(take.ok);
    const std::vector<float> heard = tail(monoMix(take), 0.2);
    EXPECT_GT(rms(heard), 0.2);
    EXPECT_NEAR(dominantFrequency(heard), 660.0, 660.0 * 0.01);

    QLocale grouped;
    grouped.setNumberOptions({});
    const QString shown = rec->lblwav->text();
    EXPECT_TRUE(shown == QStringLiteral("Recorded : %1 KB\r\nLength : 0:%2")
                             .arg(grouped.toString(static_cast<qlonglong>(h.dataSize)))
                             .arg(shownSecondsMin) ||
                shown == QStringLiteral("Recorded : %1 KB\r\nLength : 0:%2")
                             .arg(grouped.toString(static_cast<qlonglong>(h.dataSize)))
                             .arg(shownSecondsMax))
        << shown.toStdString();

    // The tone ends; then the take is played into the sink and heard there.
    pacat.waitForFinished(5000);
    MonitorCapture monitor;
    ASSERT_TRUE(monitor.start());
    click(0);
    EXPECT_EQ(buttons(), kPlaying);
    QTest::qWait(1200);
    const std::vector<float> played = monitor.stop();
    click(1);
    EXPECT_EQ(buttons(), kAfterStop);
    ASSERT_GT(played.size(), 30000u);
    EXPECT_GT(rms(tail(played, 0.3)), 0.1);
    EXPECT_NEAR(dominantFrequency(tail(played, 0.3)), 660.0, 660.0 * 0.01);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
}

TEST_F(WaveSoundTest, SoundServerThatGoesAwayEndsTheRecordingAndKeepsTheTake) {
    // A server of this test's own, so that stopping it disturbs no other test.
    QTemporaryDir serverDir;
    ASSERT_TRUE(serverDir.isValid());
    const QString script = qEnvironmentVariable("VEMO_SOURCE_DIR") + QStringLiteral("/scripts/test-pulse.sh");
    ASSERT_EQ(QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("start"), serverDir.path()}), 0);
    const QByteArray previous = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(serverDir.path()) + "/native");

    rec->setWaveRecorderEnabled(true);
    click(2);
    ASSERT_EQ(buttons(), kRecording) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    QString status = rec->getstatusRec();
    // The first capture from a server that has just started may be slow to come.
    for (int i = 0; i < 800 && status.startsWith(QStringLiteral("Recorded : 0 ")); ++i) {
        QTest::qWait(10);
        status = rec->getstatusRec();
    }
    QTest::qWait(500);
    const qint64 before = recordedBytes(rec->getstatusRec());
    ASSERT_GT(before, 0) << "no sound arrived in 8 s";
    QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("stop"), serverDir.path()});
    for (int i = 0; i < 160 && dialogs.shown.empty(); ++i) QTest::qWait(50);
    qputenv("PULSE_SERVER", previous);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Device lost, recording kept"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR!"));
    EXPECT_EQ(buttons(), kAfterStop);
    EXPECT_FALSE(rec->waveRecording());
    EXPECT_TRUE(rec->waveUnsaved());
    const WaveFile take = readWave(rec->tempWavePath());
    ASSERT_TRUE(take.ok);
    EXPECT_GE(static_cast<qint64>(take.samples.size()) * 2, before) << "what was captured is kept";
}

}  // namespace
