// SPDX-License-Identifier: GPL-3.0-or-later
// How closely the players keep time, and what a recorded message costs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "recorder/myrec.h"
#include "recorder/tickclock.h"

// Every allocation of the process is counted, so a benchmark can show that
// its loop allocates nothing.
static std::atomic<long> g_allocations{0};

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;

// A key played about every 30 ms: what the recorder tap hands over while a
// track records.
void BM_AppendEvent(benchmark::State& state) {
    AppState app;
    MyRec::Engine engine(app, [](MidiShortMessage) {});
    engine.startRecording();
    engine.recordChannel = 2;
    uint32_t note = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        if (engine.recordCount == 1000) engine.recordCount = 0;  // stays inside the first buffer
        engine.recordTick = engine.recordCount / 3;
        engine.appendEvent(0x7F0090u + ((note++ & 63u) << 8));
    }
    state.counters["allocations"] = static_cast<double>(g_allocations.load() - before);
    benchmark::DoNotOptimize(engine.recordBuffer.data());
}
BENCHMARK(BM_AppendEvent);

// A whole long recording from the start, growth of the buffer included.
void BM_AppendEventWithGrowth(benchmark::State& state) {
    AppState app;
    const int events = static_cast<int>(state.range(0));
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        MyRec::Engine engine(app, [](MidiShortMessage) {});
        engine.startRecording();
        for (int i = 0; i < events; ++i) {
            engine.recordTick = i / 3;
            engine.appendEvent(0x7F3C90u);
        }
        allocations = g_allocations.load() - before;
        benchmark::DoNotOptimize(engine.recordBuffer.data());
    }
    state.SetItemsProcessed(state.iterations() * events);
    state.counters["allocations_per_recording"] = static_cast<double>(allocations);
}
BENCHMARK(BM_AppendEventWithGrowth)->Arg(30000);

// Plays a melody with one note on every tick through a real player clock and
// measures how late each note goes out against start + tick × tempo.
void BM_PlaybackDrift(benchmark::State& state) {
    const int tempo = static_cast<int>(state.range(0));
    const int ticks = static_cast<int>(state.range(1));
    MyRec::Melody melody;
    melody.signature = {'R', 'R', 'R', 'R'};
    melody.pianoVel = 100;
    melody.events.push_back(0x00C2);
    for (int t = 1; t <= ticks; ++t)
        melody.events.push_back(static_cast<MyRec::MelodyEvent>(0x92 + ((t % 40 + 40) << 8) + (t << 16)));
    melody.events.push_back(0);

    for (auto _ : state) {
        std::vector<Clock::time_point> sentAt;
        sentAt.reserve(static_cast<size_t>(ticks) + 1);
        AppState app;
        MyRec::Engine engine(app, [&sentAt](MidiShortMessage) { sentAt.push_back(Clock::now()); });
        MyRec::TickTimer timer(tempo);
        QEventLoop loop;
        QObject::connect(&timer, &MyRec::TickTimer::timeout, [&] {
            engine.playTick[0] += 1;
            engine.playerStep(melody, 0);
            if (static_cast<int>(sentAt.size()) > ticks) {
                timer.stop();
                loop.quit();
            }
        });
        engine.startPlayback(melody, 0);
        const Clock::time_point start = Clock::now();
        timer.start();
        loop.exec();

        std::vector<double> lateMs;
        for (int t = 1; t <= ticks; ++t) {
            const auto due = start + std::chrono::milliseconds(static_cast<int64_t>(t) * tempo);
            lateMs.push_back(
                std::chrono::duration<double, std::milli>(sentAt[static_cast<size_t>(t)] - due).count());
        }
        const double last = lateMs.back();
        std::sort(lateMs.begin(), lateMs.end());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["last_late_ms"] = last;
        state.counters["p50_late_ms"] = lateMs[lateMs.size() / 2];
        state.counters["p99_late_ms"] = lateMs[lateMs.size() * 99 / 100];
        state.counters["max_late_ms"] = lateMs.back();
        state.counters["min_late_ms"] = lateMs.front();
    }
}
BENCHMARK(BM_PlaybackDrift)
    ->Args({1, 6000})   // tempo 1: 6 s
    ->Args({100, 600})  // tempo 100: 60 s
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
