// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: exec to window mapped for the program and for an empty Qt window,
// side by side in one run, and where the program's time goes.
//
// BM_ExecToMapped/wm:W  the built program (copied into a bin folder of its own,
//                       with scratch XDG folders) and bench/app's emptywindow,
//                       started in turn (ABBA order) on an Xvfb of the
//                       benchmark's own, W=1 with openbox managing the windows.
//                       Each time runs from just before posix_spawn to the
//                       moment an X client of the benchmark reads the
//                       MapNotify of the program's window (_NET_WM_PID); each
//                       program then gets SIGTERM. One start of each before
//                       the rounds warms the caches and writes the settings.
// BM_ExecToExit         `--version` of both, exec to exit: loading the shared
//                       libraries, relocating them and starting Qt's core.
// BM_StartupStages      in this process (offscreen): the main window's
//                       construction (controls, settings, melodies, captions),
//                       what starting the joystick costs the GUI thread, and
//                       how long its own thread takes to answer.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "app/frmpiano.h"
#include "base/dialogs.h"
#include "drums/joystick.h"
#include "support/startclock.h"
#include "support/nodialogs.h"

namespace {

using startclock::Summary;

constexpr int kRounds = 15;

struct Programs {
    Programs() {
        ok = dir.isValid() && QDir(dir.path()).mkpath(QStringLiteral("bin")) &&
             QFile::copy(QStringLiteral(VEMO_EXECUTABLE), dir.filePath(QStringLiteral("bin/vemo-piano")));
        QFile::setPermissions(dir.filePath(QStringLiteral("bin/vemo-piano")),
                              QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        vemo = dir.filePath(QStringLiteral("bin/vemo-piano")).toStdString();
    }
    std::vector<std::string> env(const std::string& display) const {
        const std::string base = dir.path().toStdString();
        return startclock::environment({{"DISPLAY", display},
                                        {"XDG_CONFIG_HOME", base + "/config"},
                                        {"XDG_DATA_HOME", base + "/data"},
                                        {"XDG_RUNTIME_DIR", base + "/runtime"}},
                                       {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"});
    }
    QTemporaryDir dir;
    std::string vemo;
    std::string empty = EMPTY_WINDOW;
    bool ok = false;
};

void report(const char* what, const Summary& s) {
    std::printf("  %-34s n=%2zu  min %7.1f  median %7.1f  max %7.1f ms\n", what, s.n, s.min, s.median, s.max);
}

void BM_ExecToMapped(benchmark::State& state) {
    const bool wm = state.range(0) == 1;
    Programs programs;
    QDir(programs.dir.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(programs.dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    startclock::XServer x(wm);
    if (!programs.ok || !x.ok(wm)) {
        state.SkipWithError(wm ? "no Xvfb or openbox" : "no Xvfb");
        return;
    }
    const auto env = programs.env(x.display());
    for (auto _ : state) {
        std::vector<double> vemo, empty, vemoCpu, emptyCpu;
        int failed = 0;
        auto once = [&](const std::string& exe, std::vector<double>& into, std::vector<double>& cpu, bool keep) {
            const auto t = startclock::execToMapped(x.display(), {exe}, env);
            if (!t) {
                ++failed;
            } else if (keep) {
                into.push_back(t->wallMs);
                cpu.push_back(t->cpuMs);
            }
        };
        once(programs.vemo, vemo, vemoCpu, false);
        once(programs.empty, empty, emptyCpu, false);
        for (int round = 0; round < kRounds; ++round) {
            if (round % 2 == 0) {
                once(programs.vemo, vemo, vemoCpu, true);
                once(programs.empty, empty, emptyCpu, true);
            } else {
                once(programs.empty, empty, emptyCpu, true);
                once(programs.vemo, vemo, vemoCpu, true);
            }
        }
        const Summary v = startclock::summarize(vemo);
        const Summary e = startclock::summarize(empty);
        std::printf("exec to window mapped, %s, %d rounds:\n", wm ? "openbox" : "no window manager", kRounds);
        report("vemo-piano", v);
        report("empty Qt window", e);
        std::printf("  ratio of the medians %.2f (min %.2f, max %.2f)\n", v.median / e.median, v.min / e.min,
                    v.max / e.max);
        const Summary vc = startclock::summarize(vemoCpu);
        const Summary ec = startclock::summarize(emptyCpu);
        std::printf("CPU used by the time the window was mapped (all threads):\n");
        report("vemo-piano", vc);
        report("empty Qt window", ec);
        state.counters["vemo_cpu_median_ms"] = vc.median;
        state.counters["empty_cpu_median_ms"] = ec.median;
        state.counters["vemo_median_ms"] = v.median;
        state.counters["vemo_min_ms"] = v.min;
        state.counters["vemo_max_ms"] = v.max;
        state.counters["empty_median_ms"] = e.median;
        state.counters["empty_min_ms"] = e.min;
        state.counters["empty_max_ms"] = e.max;
        state.counters["ratio_median"] = e.median > 0 ? v.median / e.median : 0;
        state.counters["failed"] = failed;
        if (failed) state.SkipWithError("a window did not appear");
    }
}
BENCHMARK(BM_ExecToMapped)->ArgName("wm")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ExecToExit(benchmark::State& state) {
    Programs programs;
    if (!programs.ok) {
        state.SkipWithError("the program could not be copied");
        return;
    }
    const auto env = programs.env(":0");
    for (auto _ : state) {
        std::vector<double> vemo, empty;
        for (int round = 0; round <= kRounds; ++round) {
            const auto a = startclock::execToExitMs({programs.vemo, "--version"}, env);
            const auto b = startclock::execToExitMs({programs.empty, "--version"}, env);
            if (round == 0 || !a || !b) continue;  // the first warms the caches
            vemo.push_back(*a);
            empty.push_back(*b);
        }
        const Summary v = startclock::summarize(vemo);
        const Summary e = startclock::summarize(empty);
        std::printf("exec to exit of --version (libraries loaded and relocated, Qt's core started):\n");
        report("vemo-piano --version", v);
        report("emptywindow --version", e);
        state.counters["vemo_median_ms"] = v.median;
        state.counters["empty_median_ms"] = e.median;
        state.counters["difference_ms"] = v.median - e.median;
    }
}
BENCHMARK(BM_ExecToExit)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_StartupStages(benchmark::State& state) {
    QTemporaryDir dir;
    AppPaths paths;
    paths.settingsFolder = paths.melodyFolder = paths.tempFolder = dir.path();
    NoDialogs dialogs;
    { frmpiano warm(paths, dialogs); }  // fonts, styles and the settings file, as a second start finds them
    std::vector<double> window, shown, joystickStart, joystickReady;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto w = std::make_unique<frmpiano>(paths, dialogs);
        window.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        w->show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(w.get()));
        shown.push_back(t.nsecsElapsed() / 1e6);
        w.reset();
        {
            t.restart();
            Joystick stick;
            stick.start();
            joystickStart.push_back(t.nsecsElapsed() / 1e6);
            while (!stick.isReady() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            joystickReady.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    const Summary a = startclock::summarize(window), b = startclock::summarize(shown),
                  c = startclock::summarize(joystickStart), d = startclock::summarize(joystickReady);
    std::printf("stages on the GUI thread (offscreen, this process):\n");
    report("main window built (Form_Load incl.)", a);
    report("show to exposed", b);
    report("joystick thread started", c);
    std::printf("not on the GUI thread:\n");
    report("joystick looked for (SDL started)", d);
    state.counters["window_median_ms"] = a.median;
    state.counters["show_median_ms"] = b.median;
    state.counters["joystick_start_median_ms"] = c.median;
}
BENCHMARK(BM_StartupStages)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
