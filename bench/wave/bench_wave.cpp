// SPDX-License-Identifier: GPL-3.0-or-later
// Recordings through the wave device: how well a take's length matches the
// time between "record" and "stop", idle and with busy processes beside it,
// for each capture library; and what a long recording costs the processor.
// Run it against a sound server (see bench/README.md).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "base/dialogs.h"
#include "wave/waverecproc.h"

namespace {

class CountingDialogs final : public Dialogs {
public:
    MsgResult messageBox(const QString& text, MsgIcon, MsgButtons, const QString&) override {
        shown << text;
        return MsgResult::Ok;
    }
    QString saveFileName(const QString&, const QString&) override { return QString(); }
    QStringList shown;
};

double processCpuSeconds() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);  // every thread: SDL's and the sound client's too
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

void spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int64_t lengthBytes(WaveRecProc& proc) {
    QString answer;
    proc.sendString(QStringLiteral("status mysound length"), &answer);
    return answer.toLongLong();
}

// Processes that only spin, as other programs keeping the processor busy.
class BusyLoops {
public:
    explicit BusyLoops(int count) {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                for (unsigned long n = 0;; ++n) benchmark::DoNotOptimize(n);
            }
            if (pid > 0) pids_.push_back(pid);
        }
    }
    ~BusyLoops() {
        for (pid_t pid : pids_) kill(pid, SIGKILL);
        for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

private:
    std::vector<pid_t> pids_;
};

bool openAndRecord(WaveRecProc& proc) {
    return proc.mciCommand(QStringLiteral("open new type waveaudio alias mysound")) == 0 &&
           proc.mciCommand(QStringLiteral(
               "set mysound time format bytes bitspersample 16 channels 2 samplespersec 44100")) == 0 &&
           proc.mciCommand(QStringLiteral("record mysound")) == 0;
}

// Records for state.range(0) seconds, from "record" to "stop". Counters: bytes
// kept, bytes the wall time between the two commands gives (× 176,400), the
// difference in 1024-frame buffers, and the CPU time of the whole process as
// a share of one core.
void BM_LongRecording(benchmark::State& state) {
    const int seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QTemporaryDir scratch;
        CountingDialogs dialogs;
        WaveRecProc proc(dialogs, scratch.path());
        QElapsedTimer clock;
        clock.start();
        if (!openAndRecord(proc)) {
            state.SkipWithError(dialogs.shown.join(QStringLiteral("; ")).toUtf8().constData());
            return;
        }
        const qint64 recordNs = clock.nsecsElapsed();
        const double cpuStart = processCpuSeconds();
        spin(seconds * 1000);
        const qint64 stopNs = clock.nsecsElapsed();
        proc.mciCommand(QStringLiteral("stop mysound"));
        const double cpu = processCpuSeconds() - cpuStart;
        const int64_t kept = lengthBytes(proc);
        proc.mciCommand(QStringLiteral("close mysound"));

        const double wall = static_cast<double>(stopNs - recordNs) / 1e9;
        const double expected = wall * 176400.0;
        state.SetIterationTime(wall);
        state.counters["bytes_kept"] = static_cast<double>(kept);
        state.counters["bytes_expected"] = expected;
        state.counters["missing_buffers"] = (expected - static_cast<double>(kept)) / 4096.0;
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["errors"] = static_cast<double>(dialogs.shown.size());
    }
}
BENCHMARK(BM_LongRecording)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Takes of 4.5 s, as a user clicks Record and Stop, through one capture library
// (range 0: 0 the sound server's client, 1 SDL) with range(1) busy-loop
// processes running. Counters, in milliseconds of sound: the take's length
// less the time between the two commands (min, median, max over the takes),
// the longest "stop" (its wait for the sound still on the way), the longest
// time from "record" until the source's first frame (silence in the take),
// and how many takes were reported short or empty.
void BM_TakeLength(benchmark::State& state) {
    const CaptureApi api = state.range(0) == 0 ? CaptureApi::PulseAudio : CaptureApi::Sdl;
    const int takes = 8;
    BusyLoops busy(static_cast<int>(state.range(1)));
    spin(500);  // the load has settled
    for (auto _ : state) {
        std::vector<double> errors;
        double longestStopMs = 0;
        double latestStartMs = 0;
        int reported = 0;
        for (int i = 0; i < takes; ++i) {
            QTemporaryDir scratch;
            CountingDialogs dialogs;
            WaveRecProc proc(dialogs, scratch.path(), api);
            proc.prepareRecording();  // as at power on
            spin(200);
            if (proc.mciCommand(QStringLiteral("open new type waveaudio alias mysound")) != 0 ||
                proc.mciCommand(QStringLiteral(
                    "set mysound time format bytes bitspersample 16 channels 2 samplespersec 44100")) != 0) {
                state.SkipWithError(dialogs.shown.join(QStringLiteral("; ")).toUtf8().constData());
                return;
            }
            QElapsedTimer clock;
            clock.start();
            if (proc.mciCommand(QStringLiteral("record mysound")) != 0) {
                state.SkipWithError(dialogs.shown.join(QStringLiteral("; ")).toUtf8().constData());
                return;
            }
            spin(4500);
            const qint64 stopNs = clock.nsecsElapsed();
            const uint32_t stopped = proc.sendString(QStringLiteral("stop mysound"));
            longestStopMs = std::max(longestStopMs, static_cast<double>(clock.nsecsElapsed() - stopNs) / 1e6);
            if (stopped != 0) ++reported;
            if (const auto* d = dynamic_cast<const RecordingDevice*>(proc.device(QStringLiteral("mysound")))) {
                latestStartMs = std::max(latestStartMs, static_cast<double>(d->lateStartFrames()) / 44.1);
            }
            const double takeMs = static_cast<double>(lengthBytes(proc)) / 176.4;
            errors.push_back(takeMs - static_cast<double>(stopNs) / 1e6);
            proc.sendString(QStringLiteral("close mysound"));
        }
        std::sort(errors.begin(), errors.end());
        state.counters["error_ms_min"] = errors.front();
        state.counters["error_ms_median"] = errors[errors.size() / 2];
        state.counters["error_ms_max"] = errors.back();
        state.counters["stop_ms_max"] = longestStopMs;
        state.counters["late_start_ms_max"] = latestStartMs;
        state.counters["reported"] = reported;
    }
}
BENCHMARK(BM_TakeLength)
    ->ArgsProduct({{0, 1}, {0, 4}})
    ->ArgNames({"sdl", "busy"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The GUI thread's share: one pass of the 100 ms service (take what the
// capture queued, write the scratch file) while recording, measured in the thread's CPU time.
void BM_StatusQueryWhileRecording(benchmark::State& state) {
    QTemporaryDir scratch;
    CountingDialogs dialogs;
    WaveRecProc proc(dialogs, scratch.path());
    if (proc.mciCommand(QStringLiteral("open new type waveaudio alias mysound")) != 0 ||
        proc.mciCommand(QStringLiteral("record mysound")) != 0) {
        state.SkipWithError(dialogs.shown.join(QStringLiteral("; ")).toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        spin(100);  // a service period's worth of sound waits in SDL's queue
        state.ResumeTiming();
        benchmark::DoNotOptimize(lengthBytes(proc));
    }
    proc.mciCommand(QStringLiteral("close mysound"));
}
BENCHMARK(BM_StatusQueryWhileRecording)->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace
