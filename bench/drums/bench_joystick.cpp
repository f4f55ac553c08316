// SPDX-License-Identifier: GPL-3.0-or-later
// The joystick poll that runs every millisecond: one reading of SDL's virtual
// joystick and the 16 pad checks, alone and driven by a 1 ms timer.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <ctime>

#include "drums/drumpads.h"
#include "drums/joystick.h"

namespace {

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

struct Poller {
    Poller() {
        buildDrumPads(pads);
        ok = stick.initJoystick();
        stick.readRestPosition();
    }
    size_t poll() {
        const JoyReading r = stick.readJoystick();
        return joyPlay(r, stick.joyRestX, stick.joyRestY, pads, true, view).size();
    }
    Joystick stick{Joystick::Source::Virtual};
    DrumPadTable pads{};
    JoyPadView view;
    bool ok = false;
};

// One tick with a joystick attached and nothing played.
void BM_JoystickPollAtRest(benchmark::State& state) {
    Poller p;
    if (!p.ok) {
        state.SkipWithError("no virtual joystick");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(p.poll());
}
BENCHMARK(BM_JoystickPollAtRest);

// The pad checks alone, for a reading already taken.
void BM_JoyPlayAtRest(benchmark::State& state) {
    DrumPadTable pads{};
    buildDrumPads(pads);
    JoyPadView view;
    const JoyReading r{};
    for (auto _ : state) benchmark::DoNotOptimize(joyPlay(r, 0, 0, pads, true, view).size());
}
BENCHMARK(BM_JoyPlayAtRest);

// One tick while button 1 goes down and up on alternate ticks: a strike or a
// release on every tick.
void BM_JoystickPollStrikeRelease(benchmark::State& state) {
    Poller p;
    if (!p.ok) {
        state.SkipWithError("no virtual joystick");
        return;
    }
    bool down = false;
    for (auto _ : state) {
        down = !down;
        p.stick.setVirtualButton(1, down);
        benchmark::DoNotOptimize(p.poll());
    }
}
BENCHMARK(BM_JoystickPollStrikeRelease);

// The poll on a 1 ms timer for two seconds, nothing played: the share of one
// core it takes (process CPU time over wall time, event loop included) and
// the ticks it got per second. First argument 0: the timer with an empty
// handler, for comparison; 1: the poll. Second argument: the interval in ms.
void BM_JoystickTimer1msCpu(benchmark::State& state) {
    QCoreApplication& app = *QCoreApplication::instance();
    const bool polling = state.range(0) == 1;
    Poller p;
    if (!p.ok) {
        state.SkipWithError("no virtual joystick");
        return;
    }
    for (auto _ : state) {
        QTimer tmrJoy;
        tmrJoy.setInterval(static_cast<int>(state.range(1)));
        long ticks = 0;
        QObject::connect(&tmrJoy, &QTimer::timeout, [&] {
            ++ticks;
            if (polling) benchmark::DoNotOptimize(p.poll());
        });
        QElapsedTimer wall;
        const double cpu0 = processCpuSeconds();
        wall.start();
        tmrJoy.start();
        QTimer::singleShot(2000, &app, &QCoreApplication::quit);
        app.exec();
        const double seconds = wall.nsecsElapsed() / 1e9;
        const double cpu = processCpuSeconds() - cpu0;
        state.SetIterationTime(seconds);
        state.counters["cpu_percent"] = 100.0 * cpu / seconds;
        state.counters["ticks_per_s"] = ticks / seconds;
    }
}
BENCHMARK(BM_JoystickTimer1msCpu)->Args({0, 1})->Args({1, 1})->Args({1, 5})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
