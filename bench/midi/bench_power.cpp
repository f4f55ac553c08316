// SPDX-License-Identifier: GPL-3.0-or-later
// Power ON as the user meets it: a click on the real switch of a freshly
// started main window with the real synthesizer, timed to the first audible
// sample of the key Q pressed right after the power came ON, as the sound
// server's null sink monitor hands it to a recording client.
//
// Each session is a process of its own (this program again, run with
// VEMO_POWER_SESSION set), so that its first ON is the first of a run of the
// program. A session clicks the switch once the window is shown, after a
// pause (0 ms: at once, while the SoundFont may still load; 1000 ms: a user's
// first click), then switches OFF and ON again several times.
//
// With VEMO_POWER_BEFORE naming the same benchmark built from an earlier
// version of the program, its sessions run interleaved with this one's and
// both are printed side by side.
//
// VEMO_POWER_INSTRUMENT names the instrument the settings file of each
// session stores (the default: Acoustic Grand Piano).
//
//   bash scripts/bench.sh bench_power
//   VEMO_POWER_SESSIONS=12 VEMO_POWER_REPEATS=8 VEMO_POWER_INSTRUMENT="String Ensemble 1" build/bench/midi/bench_power
#include <benchmark/benchmark.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "app/frmpiano.h"
#include "base/dialogs.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0, Clock::time_point t1) {
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// Reads the null sink's monitor 64 frames (1.45 ms) at a time and notes when
// the first sample above the threshold reached this process: the arrival time
// of its block, less the frames that followed it in the block.
class MonitorOnset {
public:
    static constexpr int kRate = 44100;
    static constexpr int kBlock = 64;
    static constexpr float kThreshold = 0.001f;  // -60 dBFS; the sink's silence is 0

    bool start() {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kRate, 1};
        pa_buffer_attr attr;
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = kBlock * sizeof(float);
        int error = 0;
        pa_ = pa_simple_new(nullptr, "vemo-bench-power", PA_STREAM_RECORD, "vemo_null.monitor", "onset", &spec,
                            nullptr, &attr, &error);
        if (!pa_) {
            std::fprintf(stderr, "bench_power: the monitor could not be recorded: %s\n", pa_strerror(error));
            return false;
        }
        running_ = true;
        thread_ = std::thread([this] { run(); });
        return true;
    }
    ~MonitorOnset() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        if (pa_) pa_simple_free(pa_);
    }

    // Forgets what was heard; the next sound above the threshold is the onset.
    void arm() {
        onsetNs_ = 0;
        armed_ = true;
    }
    std::optional<Clock::time_point> waitOnset(int timeoutMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < end) {
            if (const long long ns = onsetNs_.load()) return Clock::time_point(std::chrono::nanoseconds(ns));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return std::nullopt;
    }
    // Waits until the sink has been silent for `ms`.
    bool waitSilence(int ms, int timeoutMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < end) {
            const long long last = lastSoundNs_.load();
            if (last == 0 || Clock::now() - Clock::time_point(std::chrono::nanoseconds(last)) > std::chrono::milliseconds(ms)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    void run() {
        float block[kBlock];
        while (running_) {
            int error = 0;
            if (pa_simple_read(pa_, block, sizeof block, &error) < 0) return;
            const auto arrived = Clock::now();
            for (int i = 0; i < kBlock; ++i) {
                if (std::fabs(block[i]) <= kThreshold) continue;
                const auto at = arrived - std::chrono::nanoseconds(static_cast<long long>(1e9 * (kBlock - i) / kRate));
                const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
                lastSoundNs_ = ns;
                if (armed_ && onsetNs_ == 0) {
                    onsetNs_ = ns;
                    armed_ = false;
                }
                break;
            }
        }
    }

    pa_simple* pa_ = nullptr;
    std::atomic<bool> running_{false};
    std::atomic<bool> armed_{false};
    std::atomic<long long> onsetNs_{0};
    std::atomic<long long> lastSoundNs_{0};
    std::thread thread_;
};

class NoDialogs final : public Dialogs {
public:
    MsgResult messageBox(const QString& text, MsgIcon, MsgButtons, const QString&) override {
        std::fprintf(stderr, "bench_power: message box: %s\n", qPrintable(text));
        return MsgResult::Ok;
    }
    QString saveFileName(const QString&, const QString&) override { return {}; }
};

// Waits, taking events, until the power is ON (or `timeoutMs` passed).
bool waitPowerOn(frmpiano& w, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!w.state().powerOn && Clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return w.state().powerOn;
}

// One power ON: the click, the power ON (program change sent), the key Q, its
// first audible sample. Prints "<label> <click to ON ms> <click to sound ms>".
bool timedPowerOn(frmpiano& w, MonitorOnset& monitor, const char* label) {
    if (!monitor.waitSilence(100, 3000)) return false;
    monitor.arm();
    const auto click = Clock::now();
    QTest::mouseClick(w.chkStatus, Qt::LeftButton);
    if (!waitPowerOn(w, 10000)) return false;
    const auto on = Clock::now();
    QTest::keyPress(&w, Qt::Key_Q);
    const auto onset = monitor.waitOnset(3000);
    QTest::keyRelease(&w, Qt::Key_Q);
    if (!onset) return false;
    std::printf("vemo-power %s %.3f %.3f\n", label, msSince(click, on), msSince(click, *onset));
    std::fflush(stdout);
    return true;
}

AppPaths scratchPaths(const QTemporaryDir& dir) {
    AppPaths p;
    p.settingsFolder = p.melodyFolder = p.tempFolder = dir.path();
    return p;
}

// A session: VEMO_POWER_SESSION="<pause ms> <repeats>".
void BM_PowerSession(benchmark::State& state) {
    const QStringList args = qEnvironmentVariable("VEMO_POWER_SESSION").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (args.size() != 2) {
        state.SkipWithError("VEMO_POWER_SESSION is \"<pause ms> <repeats>\"");
        return;
    }
    const int pauseMs = args[0].toInt();
    const int repeats = args[1].toInt();
    for (auto _ : state) {
        MonitorOnset monitor;
        if (!monitor.start()) {
            state.SkipWithError("no sound server");
            return;
        }
        QTemporaryDir dir;
        const QString instrument = qEnvironmentVariable("VEMO_POWER_INSTRUMENT");
        if (!instrument.isEmpty()) {
            QFile cfg(scratchPaths(dir).settingsFile());
            if (!cfg.open(QIODevice::WriteOnly)) {
                state.SkipWithError("the settings file could not be written");
                return;
            }
            cfg.write("[SETINGAN UTAMA]\nInstrument=" + instrument.toUtf8() + "\n");
        }
        NoDialogs dialogs;
        frmpiano w(scratchPaths(dir), dialogs);
        w.chkReverb->setChecked(false);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w)) {
            state.SkipWithError("the window was not shown");
            return;
        }
        if (pauseMs > 0) QTest::qWait(pauseMs);
        if (!timedPowerOn(w, monitor, "first")) {
            state.SkipWithError("the first power ON was not heard");
            return;
        }
        for (int i = 0; i < repeats; ++i) {
            QTest::qWait(150);
            QTest::mouseClick(w.chkStatus, Qt::LeftButton);  // OFF
            if (w.state().powerOn) {
                state.SkipWithError("power OFF failed");
                return;
            }
            QTest::qWait(150);
            if (!timedPowerOn(w, monitor, "again")) {
                state.SkipWithError("a power ON was not heard");
                return;
            }
        }
        w.close();
    }
}

struct Figures {
    std::vector<double> firstOn, firstSound, againOn, againSound;
};

// Runs one session of `program` and adds what it printed.
bool runSession(const QString& program, int pauseMs, int repeats, Figures& into) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VEMO_POWER_SESSION"), QStringLiteral("%1 %2").arg(pauseMs).arg(repeats));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {QStringLiteral("--benchmark_filter=BM_PowerSession"), QStringLiteral("--benchmark_format=json"),
                      QStringLiteral("--benchmark_out=/dev/null")});
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    int lines = 0;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() != 4 || f[0] != "vemo-power") continue;
        const bool first = f[1] == "first";
        (first ? into.firstOn : into.againOn).push_back(f[2].toDouble());
        (first ? into.firstSound : into.againSound).push_back(f[3].toDouble());
        ++lines;
    }
    return lines == repeats + 1;
}

struct Spread {
    double min = 0, median = 0, max = 0;
};
Spread spread(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back()};
}

double loadAverage() {
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1;
}

// The sessions of this build (and of the one before, when named), interleaved.
void BM_PowerOnToSound(benchmark::State& state) {
    const int pauseMs = static_cast<int>(state.range(0));
    const int sessions = qEnvironmentVariableIsSet("VEMO_POWER_SESSIONS") ? qEnvironmentVariableIntValue("VEMO_POWER_SESSIONS") : 8;
    const int repeats = qEnvironmentVariableIsSet("VEMO_POWER_REPEATS") ? qEnvironmentVariableIntValue("VEMO_POWER_REPEATS") : 6;
    const QString self = QCoreApplication::applicationFilePath();
    const QString before = qEnvironmentVariable("VEMO_POWER_BEFORE");
    const bool withBefore = !before.isEmpty() && QFileInfo(before).isExecutable();
    if (!before.isEmpty() && !withBefore) std::printf("VEMO_POWER_BEFORE=%s is not a program: no comparison\n", qPrintable(before));
    Figures now, then;
    const double load0 = loadAverage();
    for (auto _ : state) {
        for (int i = 0; i < sessions; ++i) {
            if (!runSession(self, pauseMs, repeats, now)) {
                state.SkipWithError("a session failed (no sound server?)");
                return;
            }
            if (withBefore && !runSession(before, pauseMs, repeats, then)) {
                state.SkipWithError("a session of the earlier build failed");
                return;
            }
        }
    }
    const double load1 = loadAverage();
    auto row = [](const char* who, const char* what, const std::vector<double>& v) {
        const Spread s = spread(v);
        std::printf("  %-7s %-36s n=%3zu  min %7.1f  median %7.1f  max %7.1f ms\n", who, what, v.size(), s.min, s.median,
                    s.max);
    };
    const QString instrument = qEnvironmentVariable("VEMO_POWER_INSTRUMENT", QStringLiteral("Acoustic Grand Piano"));
    std::printf("\nPower ON, %s, click %d ms after the window showed; load average %.2f .. %.2f\n", qPrintable(instrument),
                pauseMs, load0, load1);
    row("now", "first ON: click to power ON", now.firstOn);
    row("now", "first ON: click to first sound", now.firstSound);
    row("now", "again: click to power ON", now.againOn);
    row("now", "again: click to first sound", now.againSound);
    if (withBefore) {
        row("before", "first ON: click to power ON", then.firstOn);
        row("before", "first ON: click to first sound", then.firstSound);
        row("before", "again: click to power ON", then.againOn);
        row("before", "again: click to first sound", then.againSound);
        const double a = spread(now.firstSound).median, b = spread(then.firstSound).median;
        std::printf("  first ON to first sound, median now / before: %.2f\n", b > 0 ? a / b : 0.0);
        state.counters["before_first_sound_median_ms"] = b;
        state.counters["before_again_sound_median_ms"] = spread(then.againSound).median;
    } else {
        std::printf("  (set VEMO_POWER_BEFORE to an earlier build of bench_power to compare)\n");
    }
    state.counters["first_sound_median_ms"] = spread(now.firstSound).median;
    state.counters["again_sound_median_ms"] = spread(now.againSound).median;
}
// A session runs alone; otherwise the sessions are run and summed up.
const bool registered = [] {
    if (std::getenv("VEMO_POWER_SESSION")) {
        benchmark::RegisterBenchmark("BM_PowerSession", BM_PowerSession)->Iterations(1)->Unit(benchmark::kMillisecond);
    } else {
        benchmark::RegisterBenchmark("BM_PowerOnToSound", BM_PowerOnToSound)
            ->Arg(0)
            ->Arg(1000)
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
