// A long recording through the wave device: every sample kept, and what it
// costs the processor. Run it against a sound server (see bench/README-wave.md).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/resource.h>

#include "app/toolkit/dialogs.h"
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

// Records for state.range(0) seconds, counted from the first buffer the
// source delivers. Counters: bytes kept, bytes expected from the clock, the
// difference in 1024-frame buffers, and the CPU time of the whole process as
// a share of one core.
void BM_LongRecording(benchmark::State& state) {
    const int seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QTemporaryDir scratch;
        CountingDialogs dialogs;
        WaveRecProc proc(dialogs, scratch.path());
        if (proc.mciCommand(QStringLiteral("open new type waveaudio alias mysound")) != 0 ||
            proc.mciCommand(QStringLiteral(
                "set mysound time format bytes bitspersample 16 channels 2 samplespersec 44100")) != 0 ||
            proc.mciCommand(QStringLiteral("record mysound")) != 0) {
            state.SkipWithError(dialogs.shown.join(QStringLiteral("; ")).toUtf8().constData());
            return;
        }
        int64_t first = 0;
        for (int i = 0; i < 1000 && first == 0; ++i) {
            spin(5);
            first = lengthBytes(proc);
        }
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = processCpuSeconds();
        spin(seconds * 1000);
        proc.mciCommand(QStringLiteral("stop mysound"));
        const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        const double cpu = processCpuSeconds() - cpuStart;
        const int64_t kept = lengthBytes(proc) - first;
        proc.mciCommand(QStringLiteral("close mysound"));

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

// The GUI thread's share: one pass of the 100 ms service (drain SDL's queue,
// write the scratch file) while recording, measured in the thread's CPU time.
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
