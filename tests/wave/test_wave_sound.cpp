// SPDX-License-Identifier: GPL-3.0-or-later
// The wave recorder on the test's PulseAudio server: a tone played into the
// null sink is recorded from its monitor, and the take is heard when played.
// A take holds the sound from the click on Record to the click on Stop, also
// while other processes keep the processor busy.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/toolkit/toolkit.h"
#include "support/audiocheck.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"
#include "app/windows/waverecorder.h"
#include "soundserver.h"
#include "wavefiles.h"
#include "wavepanel.h"

namespace {

constexpr Buttons kRecording{false, true, false, false};
constexpr Buttons kAfterStop{true, false, true, true};
constexpr Buttons kPlaying{false, true, false, true};
constexpr Buttons kNoTake{false, false, true, false};
constexpr uint32_t kOneBuffer = 1024 * 4;  // 1024 16-bit stereo frames, about 23 ms
constexpr double kBytesPerMs = 176.4;       // 16-bit stereo at 44100
constexpr double kLengthTolerance = 50 * kBytesPerMs;  // a take's length is the clicks' distance to 50 ms

class WaveSoundTest : public WavePanelFixture {
protected:
    // Clicks Stop once `ms` have passed on `sinceRecord`; the time between the
    // two clicks as the user's clock saw it.
    qint64 stopAfter(const QElapsedTimer& sinceRecord, qint64 ms) {
        while (sinceRecord.elapsed() < ms - 20) QTest::qWait(10);
        while (sinceRecord.elapsed() < ms) {
        }
        const qint64 at = sinceRecord.nsecsElapsed();
        click(1);
        return at;
    }
};

// The last `seconds` of the samples.
std::vector<float> lastPart(const std::vector<float>& samples, double seconds) {
    const auto n = static_cast<size_t>(seconds * MonitorCapture::kRate);
    if (samples.size() <= n) return samples;
    return std::vector<float>(samples.end() - static_cast<std::ptrdiff_t>(n), samples.end());
}

// The test server's recording source held still, as a sound card that stops
// delivering: the null sink, and with it its monitor, suspended. Running
// again at the end of the scope.
class SilencedSource {
public:
    bool suspend() { return pactl(QStringLiteral("1")); }
    ~SilencedSource() { pactl(QStringLiteral("0")); }

private:
    static bool pactl(const QString& on) {
        return QProcess::execute(QStringLiteral("pactl"),
                                 {QStringLiteral("suspend-sink"), QStringLiteral("vemo_null"), on}) == 0;
    }
};

// The byte count on the first line of the display.
qint64 recordedBytes(const QString& status) {
    QString digits;
    for (QChar c : status.section(QLatin1Char('\r'), 0, 0)) {
        if (c.isDigit()) digits += c;
    }
    return digits.toLongLong();
}

// Plays raw 16-bit stereo samples into the default sink (the null sink).
// A busy machine needs a deeper buffer, or the player itself leaves gaps.
bool startTone(QProcess& pacat, const QString& rawFile, int latencyMs = 20) {
    pacat.setProgram(QStringLiteral("pacat"));
    pacat.setArguments({QStringLiteral("--playback"), QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                        QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                        QStringLiteral("--latency-msec=%1").arg(latencyMs), rawFile});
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

    take->setEnabled(true);
    QElapsedTimer sinceRecord;
    sinceRecord.start();
    click(2);
    ASSERT_EQ(buttons(), kRecording) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    const qint64 betweenClicksNs = stopAfter(sinceRecord, 2000);
    // The display counts from the record command, as the take does, which may
    // start up to the take's tolerance (50 ms) after the click: a stop 2.01 s
    // after the click may show 0:1 for a take of 1.99 s.
    const qint64 shownSecondsMin = (betweenClicksNs - 50000000) / 1000000000;
    const qint64 shownSecondsMax = sinceRecord.elapsed() / 1000;
    ASSERT_EQ(buttons(), kAfterStop);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();

    const WaveHeader h = readWaveHeader(take->tempWavePath());
    expectCanonicalPcmHeader(h);
    // The take runs from the click on Record to the click on Stop.
    EXPECT_NEAR(static_cast<double>(h.dataSize), betweenClicksNs / 1e6 * kBytesPerMs, kLengthTolerance)
        << h.dataSize << " bytes for " << betweenClicksNs / 1e6 << " ms between the clicks";

    const WaveFile recorded = readWave(take->tempWavePath());
    ASSERT_TRUE(recorded.ok);
    const std::vector<float> heard = tail(monoMix(recorded), 0.2);
    EXPECT_GT(rms(heard), 0.2);
    EXPECT_GT(rms(lastPart(monoMix(recorded), 0.02)), 0.2) << "the tone reaches the end of the take";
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

TEST_F(WaveSoundTest, BusyMachineFiveSecondTakeHoldsTheToneFromRecordToStop) {
    take->setEnabled(true);
    BusyLoops busy;
    ASSERT_GE(busy.count(), 2u);
    ServerTone tone;
    ASSERT_TRUE(tone.start(440));

    QElapsedTimer sinceRecord;
    sinceRecord.start();
    click(2);
    ASSERT_EQ(buttons(), kRecording) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    const qint64 betweenClicksNs = stopAfter(sinceRecord, 5000);
    ASSERT_EQ(buttons(), kAfterStop);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();

    const WaveHeader h = readWaveHeader(take->tempWavePath());
    expectCanonicalPcmHeader(h);
    // 5 s between the clicks give 882,000 bytes, to one buffer. The test
    // itself may click late on a machine this busy; the take follows the
    // clicks, wherever they fell.
    const double betweenClicksMs = betweenClicksNs / 1e6;
    const double expectedBytes = 882000.0 * betweenClicksMs / 5000.0;
    EXPECT_NEAR(static_cast<double>(h.dataSize), expectedBytes, kOneBuffer)
        << h.dataSize << " bytes for " << betweenClicksMs << " ms between the clicks";
    QLocale grouped;
    grouped.setNumberOptions({});
    EXPECT_TRUE(rec->lblwav->text().startsWith(QStringLiteral("Recorded : %1 KB\r\nLength : 0:")
                                                   .arg(grouped.toString(static_cast<qlonglong>(h.dataSize)))))
        << rec->lblwav->text().toStdString();

    // The tone from the moment the source started to the last, with no gap
    // on the way. A source may take a moment to start (silence in front).
    const WaveFile recorded = readWave(take->tempWavePath());
    ASSERT_TRUE(recorded.ok);
    const std::vector<float> mono = monoMix(recorded);
    EXPECT_GT(rms(lastPart(mono, 0.02)), 0.2) << "the tone reaches the end of the take";
    EXPECT_NEAR(dominantFrequency(lastPart(mono, 0.5)), 440.0, 440.0 * 0.01);
    const auto toneFrom = static_cast<size_t>(
        std::find_if(mono.begin(), mono.end(), [](float x) { return std::abs(x) > 0.1f; }) - mono.begin());
    EXPECT_LT(toneFrom, static_cast<size_t>(MonitorCapture::kRate / 2)) << "the tone came late";
    const size_t step = MonitorCapture::kRate / 20;
    for (size_t at = toneFrom + MonitorCapture::kRate / 100; at + step <= mono.size(); at += step) {
        const std::vector<float> part(mono.begin() + static_cast<std::ptrdiff_t>(at),
                                      mono.begin() + static_cast<std::ptrdiff_t>(at + step));
        ASSERT_GT(rms(part), 0.2) << "a gap at " << at * 1000 / MonitorCapture::kRate << " ms";
    }
}

TEST_F(WaveSoundTest, SourceThatDeliversNothingIsReportedAndLeavesNoTake) {
    SilencedSource source;
    ASSERT_TRUE(source.suspend());
    QStringList shownWhileWaiting;
    QObject::connect(&take->waveRecProc(), &WaveRecProc::stopWaiting, rec.get(),
                     [&] { shownWhileWaiting << rec->lblwav->text(); });
    take->setEnabled(true);
    click(2);
    ASSERT_EQ(buttons(), kRecording) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    QTest::qWait(1000);
    click(1);

    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("No sound came from the source"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR!"));
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(buttons(), kNoTake) << "nothing to play or save";
    EXPECT_FALSE(take->isUnsaved());
    EXPECT_FALSE(QFileInfo::exists(take->tempWavePath()));
    ASSERT_FALSE(shownWhileWaiting.isEmpty()) << "the display said that Stop was waiting";
    EXPECT_TRUE(shownWhileWaiting.last().contains(QStringLiteral("Finishing the take"))) << shownWhileWaiting.last().toStdString();
    // The power goes off without a question: there is no take.
    take->setEnabled(false);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(WaveSoundTest, SourceThatStopsDeliveringMidTakeIsReportedAndItsSoundKept) {
    const QString raw = folders.file(QStringLiteral("tone550.raw"));
    {
        QFile f(raw);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(toneSamples(550.0, 6.0, 0.5));
    }
    QProcess pacat;
    ASSERT_TRUE(startTone(pacat, raw));
    take->setEnabled(true);
    click(2);
    ASSERT_EQ(buttons(), kRecording) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    QTest::qWait(1000);
    SilencedSource source;
    ASSERT_TRUE(source.suspend());
    QTest::qWait(1000);
    click(1);

    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Sound was lost from the take"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR!"));
    // What came before the source stopped is the user's: kept, offered to play and save.
    EXPECT_EQ(buttons(), kAfterStop);
    EXPECT_TRUE(take->isUnsaved());
    const WaveFile recorded = readWave(take->tempWavePath());
    ASSERT_TRUE(recorded.ok);
    const std::vector<float> mono = monoMix(recorded);
    EXPECT_GT(mono.size(), static_cast<size_t>(MonitorCapture::kRate * 0.8));
    EXPECT_LT(mono.size(), static_cast<size_t>(MonitorCapture::kRate * 1.5));
    EXPECT_NEAR(dominantFrequency(tail(mono, 0.2)), 550.0, 550.0 * 0.01);
}

TEST_F(WaveSoundTest, SoundServerThatGoesAwayEndsTheRecordingAndKeepsTheTake) {
    // A server of this test's own, so that stopping it disturbs no other test.
    QTemporaryDir serverDir;
    ASSERT_TRUE(serverDir.isValid());
    const QString script = qEnvironmentVariable("VEMO_SOURCE_DIR") + QStringLiteral("/scripts/test-pulse.sh");
    ASSERT_EQ(QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("start"), serverDir.path()}), 0);
    const QByteArray previous = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(serverDir.path()) + "/native");

    take->setEnabled(true);
    click(2);
    ASSERT_EQ(buttons(), kRecording) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    QString status = take->statusText();
    // The first capture from a server that has just started may be slow to come.
    for (int i = 0; i < 800 && status.startsWith(QStringLiteral("Recorded : 0 ")); ++i) {
        QTest::qWait(10);
        status = take->statusText();
    }
    QTest::qWait(500);
    const qint64 before = recordedBytes(take->statusText());
    ASSERT_GT(before, 0) << "no sound arrived in 8 s";
    QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("stop"), serverDir.path()});
    for (int i = 0; i < 160 && dialogs.shown.empty(); ++i) QTest::qWait(50);
    qputenv("PULSE_SERVER", previous);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Sound was lost from the take"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR!"));
    EXPECT_EQ(buttons(), kAfterStop);
    EXPECT_FALSE(take->isRecording());
    EXPECT_TRUE(take->isUnsaved());
    const WaveFile recorded = readWave(take->tempWavePath());
    ASSERT_TRUE(recorded.ok);
    EXPECT_GE(static_cast<qint64>(recorded.samples.size()) * 2, before) << "what was captured is kept";
}

}  // namespace
