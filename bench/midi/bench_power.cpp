// SPDX-License-Identifier: GPL-3.0-or-later
// Power ON as the user meets it: a key pressed together with the click on the
// real power switch, against the same key pressed while the power is already
// ON, both timed to the key's first sample in the monitor of the sound
// server's null sink (support/monitorrecorder.h: 10 ms fragments on a
// SCHED_FIFO thread, the lower envelope of their arrival times, the first
// sample above -50 dBFS).
//
// Each session is a process of its own (this program again, run with
// VEMO_POWER_SESSION set) that builds the real main window with the real
// synthesizer and a scratch program folder, shows it on the offscreen
// platform and waits (VEMO_POWER_PAUSES, 1000 ms: a user's first click, the
// SoundFont loaded). Then, VEMO_POWER_REPEATS + 1 times:
//   with the click: the moment before the click (QTest::mouseClick on
//     chkStatus) to the first sample of the key Q, pressed right after the
//     click without waiting for the power (the program keeps keys that come
//     while the power comes ON);
//   already ON: after VEMO_POWER_REST_MS with nothing sounding (not above
//     -100 dBFS) and the power ON (the stream rests meanwhile, as it does
//     between a user's notes), the moment before the key Q to its first
//     sample;
//   then the power goes OFF again.
// The event loop runs all the while. Each pair is printed with its
// difference; the first ON of a session is kept apart.
//
// With VEMO_POWER_BEFORE naming the same benchmark built from an earlier
// version of the program, its sessions run interleaved with this one's and
// both are printed side by side. VEMO_POWER_INSTRUMENT names the instrument
// the settings file of each session stores (the default: Acoustic Grand
// Piano). VEMO_BENCH_SERVER=pipewire runs it on a private PipeWire
// (support/soundserver.h).
//
//   bash scripts/bench.sh bench_power
//   VEMO_POWER_SESSIONS=12 VEMO_POWER_REPEATS=8 build/bench/midi/bench_power
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/frmpiano.h"
#include "support/monitorrecorder.h"
#include "support/nodialogs.h"
#include "support/soundserver.h"

namespace {

using monitor::Clock;

double msSince(Clock::time_point t0, Clock::time_point t1) {
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

int envInt(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

// Runs the event loop until the first sample above the threshold after `t0`
// (or `timeoutMs`); notes when the power came ON meanwhile.
struct Heard {
    std::optional<double> soundMs;  // t0 to the first sample
    std::optional<double> onMs;     // t0 to the power ON
};
Heard waitForSound(frmpiano& w, monitor::Recorder& rec, Clock::time_point t0, int timeoutMs) {
    Heard heard;
    std::optional<long> sound;
    long from = rec.indexAt(t0);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!heard.onMs && w.state().powerOn) heard.onMs = msSince(t0, Clock::now());
        sound = rec.findSound(from);
        if (sound || Clock::now() > until) loop.quit();
    });
    poll.start();
    loop.exec();
    if (sound) heard.soundMs = rec.msFrom(t0, *sound);
    return heard;
}

AppPaths scratchPaths(const QTemporaryDir& dir) {
    AppPaths p;
    p.settingsFolder = p.melodyFolder = p.tempFolder = dir.path();
    return p;
}

// A session: VEMO_POWER_SESSION="<pause ms> <repeats>". Prints a line
// "vemo-power <first|again> <with the click ms> <already ON ms> <click to power ON ms>"
// for each ON.
void BM_PowerSession(benchmark::State& state) {
    const QStringList args = qEnvironmentVariable("VEMO_POWER_SESSION").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (args.size() != 2) {
        state.SkipWithError("VEMO_POWER_SESSION is \"<pause ms> <repeats>\"");
        return;
    }
    const int pauseMs = args[0].toInt();
    const int repeats = args[1].toInt();
    const int restMs = envInt("VEMO_POWER_REST_MS", 1500);
    for (auto _ : state) {
        monitor::Recorder rec;
        if (!rec.start("bench_power")) {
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
        for (int i = 0; i <= repeats; ++i) {
            const int jitter = 37 * i % 150;  // not in step with the periods
            rec.waitForSilence(150, 3000);
            QTest::qWait(150 + jitter);
            // The key together with the click.
            const auto click = Clock::now();
            QTest::mouseClick(w.chkStatus, Qt::LeftButton);
            QTest::keyPress(&w, Qt::Key_Q);
            const Heard together = waitForSound(w, rec, click, 10000);
            QTest::keyRelease(&w, Qt::Key_Q);
            if (!together.soundMs || !w.state().powerOn) {
                state.SkipWithError("the key pressed with the click was not heard");
                return;
            }
            // The same key, the power already ON and nothing sounding for a
            // while (the note's tail included).
            const auto quietBy = Clock::now() + std::chrono::seconds(15);
            do {
                QTest::qWait(20);
            } while (!rec.silentFor(restMs + jitter, monitor::kQuiet) && Clock::now() < quietBy);
            const auto pressed = Clock::now();
            QTest::keyPress(&w, Qt::Key_Q);
            const Heard on = waitForSound(w, rec, pressed, 3000);
            QTest::keyRelease(&w, Qt::Key_Q);
            if (!on.soundMs) {
                state.SkipWithError("the key with the power ON was not heard");
                return;
            }
            std::printf("vemo-power %s %.3f %.3f %.3f\n", i == 0 ? "first" : "again", *together.soundMs, *on.soundMs,
                        together.onMs.value_or(NAN));
            std::fflush(stdout);
            rec.waitForSilence(150, 3000);
            QTest::qWait(150);
            QTest::mouseClick(w.chkStatus, Qt::LeftButton);  // OFF
            if (w.state().powerOn) {
                state.SkipWithError("power OFF failed");
                return;
            }
        }
        w.close();
    }
}

struct Figures {
    // [0]: the first ON of a session, [1]: the later ones.
    std::vector<double> together[2], on[2], difference[2], toPowerOn[2];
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
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    int lines = 0;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() != 5 || f[0] != "vemo-power") continue;
        const int k = f[1] == "first" ? 0 : 1;
        const double together = f[2].toDouble(), on = f[3].toDouble();
        into.together[k].push_back(together);
        into.on[k].push_back(on);
        into.difference[k].push_back(together - on);
        if (f[4] != "nan") into.toPowerOn[k].push_back(f[4].toDouble());
        ++lines;
    }
    return lines == repeats + 1;
}

struct Spread {
    double min = NAN, median = NAN, max = NAN;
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

void printFigures(const char* who, const Figures& f) {
    auto row = [who](const char* what, const std::vector<double>& v) {
        const Spread s = spread(v);
        std::printf("| %s | %s | %zu | %.1f / **%.1f** / %.1f |\n", who, what, v.size(), s.min, s.median, s.max);
    };
    for (int k = 0; k < 2; ++k) {
        const char* const ons[2] = {"first ON of a session", "later ONs"};
        std::printf("| %s | %s | | |\n", who, ons[k]);
        row("  key with the click: click to sound", f.together[k]);
        row("  key with the power already ON: key to sound", f.on[k]);
        row("  with the click - already ON, each pair", f.difference[k]);
        row("  click to power ON", f.toPowerOn[k]);
    }
    std::vector<double> together = f.together[0], on = f.on[0];
    together.insert(together.end(), f.together[1].begin(), f.together[1].end());
    on.insert(on.end(), f.on[1].begin(), f.on[1].end());
    std::printf("| %s | all ONs: medians with the click %.1f, already ON %.1f, difference %+.1f ms | | |\n", who,
                spread(together).median, spread(on).median, spread(together).median - spread(on).median);
}

// The sessions of this build (and of the one before, when named), interleaved.
void BM_PowerOnToSound(benchmark::State& state) {
    const int pauseMs = static_cast<int>(state.range(0));
    const int sessions = envInt("VEMO_POWER_SESSIONS", 8);
    const int repeats = envInt("VEMO_POWER_REPEATS", 6);
    const QString self = QCoreApplication::applicationFilePath();
    const QString before = qEnvironmentVariable("VEMO_POWER_BEFORE");
    const bool withBefore = !before.isEmpty() && QFileInfo(before).isExecutable();
    if (!before.isEmpty() && !withBefore) std::printf("VEMO_POWER_BEFORE=%s is not a program: no comparison\n", qPrintable(before));
    BenchSoundServer server;  // the sessions find it through PULSE_SERVER
    if (!server.start()) {
        state.SkipWithError("no sound server");
        return;
    }
    Figures now, then;
    const double load0 = loadAverage();
    for (auto _ : state) {
        for (int i = 0; i < sessions; ++i) {
            if (!runSession(self, pauseMs, repeats, now)) {
                state.SkipWithError("a session failed");
                return;
            }
            if (withBefore && !runSession(before, pauseMs, repeats, then)) {
                state.SkipWithError("a session of the earlier build failed");
                return;
            }
        }
    }
    const double load1 = loadAverage();
    const QString instrument = qEnvironmentVariable("VEMO_POWER_INSTRUMENT", QStringLiteral("Acoustic Grand Piano"));
    std::printf("\nPower ON on %s, %s, first click %d ms after the window showed, %d sessions of %d ONs, %d ms of "
                "rest before the key with the power ON; load average %.2f .. %.2f\n\n"
                "| build | ms | n | min / median / max |\n|---|---|---|---|\n",
                qPrintable(server.name()), qPrintable(instrument), pauseMs, sessions, repeats + 1,
                envInt("VEMO_POWER_REST_MS", 1500), load0, load1);
    printFigures("now", now);
    if (withBefore) printFigures("before", then);
    auto all = [](const std::vector<double> (&v)[2]) {
        std::vector<double> out = v[0];
        out.insert(out.end(), v[1].begin(), v[1].end());
        return out;
    };
    state.counters["with_click_median_ms"] = spread(all(now.together)).median;
    state.counters["already_on_median_ms"] = spread(all(now.on)).median;
    state.counters["difference_median_ms"] = spread(all(now.difference)).median;
}

// A session runs alone; otherwise the sessions are run and summed up.
const bool registered = [] {
    if (std::getenv("VEMO_POWER_SESSION")) {
        benchmark::RegisterBenchmark("BM_PowerSession", BM_PowerSession)->Iterations(1)->Unit(benchmark::kMillisecond);
    } else {
        auto* b = benchmark::RegisterBenchmark("BM_PowerOnToSound", BM_PowerOnToSound);
        const QStringList pauses =
            qEnvironmentVariable("VEMO_POWER_PAUSES", QStringLiteral("1000")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& pause : pauses) b->Arg(pause.toInt());
        b->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
    }
    return true;
}();

}  // namespace
