// SPDX-License-Identifier: GPL-3.0-or-later
// Recording the synthesizer's own output through its tap, with a stand-in for
// its audio thread whose timing the test sets: rendering ahead of the clock
// as an output starts, falling behind when the output runs dry on a busy
// machine, stopping for good, closing. Every take is as long as the time
// between "record" and "stop" and holds each rendered frame once, in order.
// The real synthesizer is recorded in test_wave_program.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "base/soundtap.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"
#include "wave/waverecproc.h"
#include "wavefiles.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 512;
constexpr int64_t kOneBuffer = 1024;  // frames

int64_t msToNs(int64_t ms) { return ms * 1000000; }

// A synthesizer's audio thread as the sound server drives it: one block of
// kBlock frames each time the clock has run that long. The left channel is a
// 440 Hz tone at half scale, the right one counts the frames rendered, so
// that a take shows any frame lost or repeated.
class Renderer {
public:
    struct Plan {
        int aheadBlocks = 0;   // rendered at once as the output starts
        int stallAtMs = -1;    // then nothing for stallMs ...
        int stallMs = 0;
        bool catchUp = true;   // ... and afterwards the missed blocks at once (or never)
    };

    explicit Renderer(SoundTap& tap) : tap_(tap) {}
    ~Renderer() { close(); }

    void start(const Plan& plan) {
        tap_.outputOpened(kRate);
        thread_ = std::thread([this, plan] { run(plan); });
    }
    // Renders no more, the output still open (a stuck audio thread).
    void halt() { halted_ = true; }
    // The output closes: its thread ends first.
    void close() {
        if (!thread_.joinable()) return;
        done_ = true;
        thread_.join();
        tap_.outputClosed();
    }

private:
    void run(const Plan& plan) {
        std::vector<float> left(kBlock), right(kBlock);
        int64_t origin = SoundTap::nowNs();
        int64_t rendered = 0;
        bool stalled = false;
        while (!done_) {
            const int64_t now = SoundTap::nowNs();
            const int64_t sinceMs = (now - origin) / 1000000;
            const bool inStall = plan.stallAtMs >= 0 && !stalled && sinceMs >= plan.stallAtMs;
            if (inStall) {
                std::this_thread::sleep_for(std::chrono::milliseconds(plan.stallMs));
                stalled = true;
                if (!plan.catchUp) origin += msToNs(plan.stallMs);  // the output waited for it
                continue;
            }
            const int64_t due = (now - origin) * kRate / 1000000000 + int64_t{plan.aheadBlocks} * kBlock;
            while (rendered <= due && !halted_) {
                for (int i = 0; i < kBlock; ++i) {
                    const int64_t n = rendered + i;
                    left[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * n / kRate));
                    right[i] = static_cast<float>(n % 32768) / 32768.0f;
                }
                tap_.write(left.data(), right.data(), kBlock, SoundTap::nowNs());
                rendered += kBlock;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    SoundTap& tap_;
    std::thread thread_;
    std::atomic<bool> done_{false};
    std::atomic<bool> halted_{false};
};

::testing::AssertionResult gaplessFrom(const WaveFile& take, int64_t from);  // below

class TapCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { proc.setSource(WaveSource{}, tap); }

    void open() {
        ASSERT_EQ(proc.mciCommand(QStringLiteral("open new type waveaudio alias mysound")), 0u);
        ASSERT_EQ(proc.mciCommand(
                      QStringLiteral("set mysound time format bytes bitspersample 16 channels 2 samplespersec 44100")),
                  0u);
    }
    RecordingDevice* device() { return dynamic_cast<RecordingDevice*>(proc.device(QStringLiteral("mysound"))); }
    // The saved take of a tone that came for about 300 ms: all of it, no frame lost.
    void expectGaplessTakeOfAbout300Ms() {
        const WaveFile take = saved();
        ASSERT_TRUE(take.ok);
        const int64_t frames = static_cast<int64_t>(take.samples.size()) / 2;
        EXPECT_GT(frames, kRate * 25 / 100);
        EXPECT_LT(frames, kRate * 60 / 100);
        EXPECT_TRUE(gaplessFrom(take, device()->lateStartFrames()));
    }
    // Sends "record", lets the event loop run `ms`, sends "stop"; the
    // shortest and the longest time between the two commands, in frames.
    std::pair<double, double> recordFor(int ms, uint32_t stopResult = 0) {
        const int64_t before = SoundTap::nowNs();
        EXPECT_EQ(proc.mciCommand(QStringLiteral("record mysound")), 0u);
        const int64_t recorded = SoundTap::nowNs();
        QTest::qWait(ms);
        const int64_t at = SoundTap::nowNs();
        EXPECT_EQ(proc.mciCommand(QStringLiteral("stop mysound")), stopResult);
        const int64_t stopped = SoundTap::nowNs();
        return {(at - recorded) * 1e-9 * kRate, (stopped - before) * 1e-9 * kRate};
    }
    WaveFile saved() {
        const QString path = folders.file(QStringLiteral("take.wav"));
        EXPECT_EQ(proc.mciCommand(QStringLiteral("save mysound ") + path), 0u);
        return readWave(path);
    }

    TestFolders folders;
    ScriptedDialogs dialogs;
    std::shared_ptr<SoundTap> tap = std::make_shared<SoundTap>();
    WaveRecProc proc{dialogs, folders.tempFolder()};
};

// The frames of a take from `from` on hold the renderer's frames one after
// the other: the tone at full strength and the count going up by one.
::testing::AssertionResult gaplessFrom(const WaveFile& take, int64_t from) {
    const int64_t frames = static_cast<int64_t>(take.samples.size()) / 2;
    if (from >= frames) return ::testing::AssertionFailure() << "nothing after frame " << from;
    for (int64_t i = from + 1; i < frames; ++i) {
        const int16_t was = take.samples[2 * (i - 1) + 1];
        const int16_t now = take.samples[2 * i + 1];
        const int16_t expected = was == 32767 ? 0 : static_cast<int16_t>(was + 1);
        if (now != expected) {
            return ::testing::AssertionFailure() << "frame " << i << " of " << frames << " counts " << now
                                                 << " after " << was << ": frames lost or repeated";
        }
    }
    for (int64_t at = from; at + 441 <= frames; at += 441) {
        double sum = 0;
        for (int64_t i = at; i < at + 441; ++i) sum += std::pow(take.samples[2 * i] / 32768.0, 2);
        if (std::sqrt(sum / 441) < 0.3) {
            return ::testing::AssertionFailure() << "the tone is missing at " << at * 1000 / kRate << " ms";
        }
    }
    return ::testing::AssertionSuccess();
}

struct TimingCase {
    const char* what;
    Renderer::Plan plan;
    int recordMs;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.what; }

class TapTiming : public TapCaptureTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TapTiming, TakeIsTheClicksIntervalLongAndHoldsEveryRenderedFrameInOrder) {
    Renderer synth(*tap);
    synth.start(GetParam().plan);
    QTest::qWait(50);
    open();
    ASSERT_NE(device(), nullptr);
    EXPECT_EQ(device()->api(), CaptureApi::Synthesizer);
    const auto [shortest, longest] = recordFor(GetParam().recordMs);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    const WaveFile take = saved();
    ASSERT_TRUE(take.ok);
    ASSERT_EQ(take.channels, 2);
    const int64_t frames = static_cast<int64_t>(take.samples.size()) / 2;
    EXPECT_GE(frames, shortest - kOneBuffer);
    EXPECT_LE(frames, longest + kOneBuffer);
    // Silence in front only until the first block after "record" was rendered.
    const int64_t late = device()->lateStartFrames();
    EXPECT_LT(late, 3 * kBlock) << "the take waited long for its first frame";
    for (int64_t i = 0; i < late; ++i) ASSERT_EQ(take.samples[2 * i], 0) << i;
    EXPECT_TRUE(gaplessFrom(take, late));
}

INSTANTIATE_TEST_SUITE_P(
    Renders, TapTiming,
    ::testing::Values(TimingCase{"steady", {}, 1000},
                      // An output of four periods: each block is rendered three periods
                      // before the sound server plays it.
                      TimingCase{"ahead", {3, -1, 0, true}, 1000},
                      // The output ran dry and asks for what it missed at once.
                      TimingCase{"catching_up", {0, 300, 200, true}, 1000},
                      // The output ran dry and waits, so the sound lags the clock from there on.
                      TimingCase{"lagging", {0, 300, 200, false}, 1000}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.what); });

TEST_F(TapCaptureTest, AnOutputThatClosesDuringATakeLeavesSilenceAfterItsLastFrame) {
    Renderer synth(*tap);
    synth.start({});
    QTest::qWait(50);
    open();
    const int64_t before = SoundTap::nowNs();
    ASSERT_EQ(proc.mciCommand(QStringLiteral("record mysound")), 0u);
    const int64_t recorded = SoundTap::nowNs();
    QTest::qWait(400);
    // A busy machine may start the take late: the tone is given 0.2 s of the
    // take beyond its start before the output closes.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return device()->frames() > device()->lateStartFrames() + kRate / 10 + kRate / 5; }, 10000));
    const int64_t closedAt = SoundTap::nowNs();
    synth.close();
    QTest::qWait(300);
    const int64_t stopAt = SoundTap::nowNs();
    EXPECT_EQ(proc.mciCommand(QStringLiteral("stop mysound")), 0u) << "a closed output is silence, not a fault";
    const int64_t stopped = SoundTap::nowNs();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();

    const WaveFile take = saved();
    ASSERT_TRUE(take.ok);
    const int64_t frames = static_cast<int64_t>(take.samples.size()) / 2;
    EXPECT_GE(frames, (stopAt - recorded) * 1e-9 * kRate - kOneBuffer);
    EXPECT_LE(frames, (stopped - before) * 1e-9 * kRate + kOneBuffer);
    const int64_t closedFrame = (closedAt - before) * kRate / 1000000000;
    // The tone up to the close (give or take what its thread, held up by a
    // busy machine, had not rendered yet), nothing after it.
    WaveFile toClose = take;
    toClose.samples.resize(static_cast<size_t>(2 * (closedFrame - kRate / 10)));
    EXPECT_TRUE(gaplessFrom(toClose, device()->lateStartFrames()));
    for (int64_t i = closedFrame + 2 * kBlock; i < frames; ++i) {
        ASSERT_EQ(take.samples[2 * i], 0) << "sound at frame " << i << " after the close at " << closedFrame;
    }
}

TEST_F(TapCaptureTest, ASynthesizerThatStopsRenderingLosesTheDeviceAndKeepsWhatCame) {
    Renderer synth(*tap);
    synth.start({});
    QTest::qWait(50);
    open();
    QSignalSpy lost(&proc, &WaveRecProc::recordingLost);
    ASSERT_EQ(proc.mciCommand(QStringLiteral("record mysound")), 0u);
    QTest::qWait(300);
    synth.halt();
    QTest::qWait(20);
    const int64_t lastRender = tap->lastRenderNs();  // its thread has seen the halt
    ASSERT_TRUE(lost.wait(kTapStallMs + 2000)) << "no report that the synthesizer stopped";
    EXPECT_GE((SoundTap::nowNs() - lastRender) / 1e6, kTapStallMs) << "reported before the synthesizer stalled";
    EXPECT_EQ(lost.at(0).at(0).toString(), QStringLiteral("mysound"));
    QString mode;
    ASSERT_EQ(proc.sendString(QStringLiteral("status mysound mode"), &mode), 0u);
    EXPECT_EQ(mode, QStringLiteral("stopped"));
    expectGaplessTakeOfAbout300Ms();
}

// The synthesizer's sound server goes away: the take ends at once with what
// came before, and says that sound was lost from it; a take started while the
// server is away has nothing; once it is back, takes record again.
TEST_F(TapCaptureTest, AnOutputWhoseServerGoesAwayEndsTheTakeWithWhatCame) {
    auto synth = std::make_unique<Renderer>(*tap);
    synth->start({});
    open();
    QSignalSpy lost(&proc, &WaveRecProc::recordingLost);
    ASSERT_EQ(proc.mciCommand(QStringLiteral("record mysound")), 0u);
    QTest::qWait(300);
    synth->halt();
    tap->outputInterrupted();
    const int64_t gone = SoundTap::nowNs();
    ASSERT_TRUE(lost.wait(kTapStallMs + 2000)) << "no report that the output went away";
    EXPECT_LT((SoundTap::nowNs() - gone) / 1e6, kTapStallMs) << "reported only as a stalled synthesizer";
    EXPECT_EQ(proc.sendString(QStringLiteral("stop mysound")), WaveShortCapture);
    EXPECT_EQ(proc.sendString(QStringLiteral("stop mysound")), 0u) << "said once";
    expectGaplessTakeOfAbout300Ms();
    ASSERT_EQ(proc.sendString(QStringLiteral("close mysound")), 0u);

    // Still away: nothing comes.
    open();
    ASSERT_EQ(proc.mciCommand(QStringLiteral("record mysound")), 0u);
    ASSERT_TRUE(lost.wait(kTapStallMs + 2000));
    EXPECT_EQ(proc.sendString(QStringLiteral("stop mysound")), WaveNothingCaptured);
    ASSERT_EQ(proc.sendString(QStringLiteral("close mysound")), 0u);

    // Back: the synthesizer renders again and a take holds it.
    synth.reset();
    synth = std::make_unique<Renderer>(*tap);
    synth->start({});
    tap->outputReturned();
    open();
    recordFor(300);
    EXPECT_TRUE(gaplessFrom(saved(), device()->lateStartFrames()));
}

TEST_F(TapCaptureTest, OnlyTheSynthesizersOwnFormatCanBeRecorded) {
    open();
    EXPECT_EQ(proc.sendString(QStringLiteral("set mysound channels 1")), WaveNoRecordingDevice);
    EXPECT_EQ(proc.sendString(QStringLiteral("set mysound channels 2 samplespersec 48000")), WaveNoRecordingDevice);
    EXPECT_EQ(proc.sendString(QStringLiteral("set mysound samplespersec 44100 channels 2")), 0u);
}

TEST_F(TapCaptureTest, OneRecordingAtATimeTakesTheSynthesizer) {
    Renderer synth(*tap);
    synth.start({});
    open();
    ASSERT_EQ(proc.mciCommand(QStringLiteral("open new type waveaudio alias other")), 0u);
    ASSERT_EQ(proc.mciCommand(QStringLiteral("record mysound")), 0u);
    EXPECT_EQ(proc.sendString(QStringLiteral("record other")), WaveNoRecordingDevice);
    ASSERT_EQ(proc.mciCommand(QStringLiteral("stop mysound")), 0u);
    EXPECT_EQ(proc.sendString(QStringLiteral("record other")), 0u) << "free again once the first stopped";
    EXPECT_EQ(proc.sendString(QStringLiteral("stop other")), 0u);
}

}  // namespace
