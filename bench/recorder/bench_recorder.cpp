// SPDX-License-Identifier: GPL-3.0-or-later
// How closely the players keep time, what a recorded message costs, and what
// reading the largest melody file and stopping the longest recording cost.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <new>
#include <vector>

#include "melodyreader_before.h"
#include "recorder/melodyfile.h"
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

// min, median and max of a set of figures.
struct Spread {
    double min, median, max;
};
Spread spreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The largest melody a recording can make: kMaxEvents events, 32 to a tick.
MyRec::Melody largestMelody() {
    MyRec::Melody m;
    m.signature = {'R', 'R', 'R', 'R'};
    m.pianoVel = 100;
    m.drumVel = 100;
    m.events.reserve(static_cast<size_t>(MyRec::kMaxEvents) + 1);
    m.events.push_back(0x00C2);
    for (int i = 1; i < MyRec::kMaxEvents; ++i)
        m.events.push_back(static_cast<MyRec::MelodyEvent>(0x92 + ((36 + i % 48) << 8) + ((i / 32) << 16)));
    m.events.push_back(0);
    return m;
}

// The largest melody file (4 MB, from the page cache) read by the reader of
// this version and by the one before it, alternately in one run: wall and
// CPU time of each read, and the reading speed; and, as the floor, the CPU
// time of a plain read of the same bytes into memory already in use.
void BM_ReadLargestMelodyFile(benchmark::State& state) {
    // Every melody is read into new memory, as at start-up: without this the
    // allocator would hand the freed storage of the last read to the next.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("AutoRec0"));
    const MyRec::Melody written = largestMelody();
    if (!MyRec::writeMelodyFile(path, written)) {
        state.SkipWithError("cannot write the melody file");
        return;
    }
    const double megabytes = static_cast<double>(QFileInfo(path).size()) / 1e6;
    std::vector<double> nowMs, beforeMs, nowCpuMs, beforeCpuMs, plainCpuMs;
    // The floor: the same bytes read into memory that is already there.
    std::vector<char> plain(static_cast<size_t>(QFileInfo(path).size()));
    for (auto _ : state) {
        {
            QFile f(path);
            const double c0 = threadCpuSeconds();
            if (!f.open(QIODevice::ReadOnly) || f.read(plain.data(), f.size()) != f.size()) {
                state.SkipWithError("the file did not read");
                return;
            }
            plainCpuMs.push_back((threadCpuSeconds() - c0) * 1e3);
        }
        for (int reader = 0; reader < 2; ++reader) {
            const auto t0 = Clock::now();
            const double c0 = threadCpuSeconds();
            const auto melody = reader == 0 ? MyRec::readMelodyFile(path) : before::readMelodyFile(path);
            const double cpu = (threadCpuSeconds() - c0) * 1e3;
            const double wall = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (!melody || melody->events.size() != written.events.size()) {
                state.SkipWithError("the file did not read back");
                return;
            }
            (reader == 0 ? nowMs : beforeMs).push_back(wall);
            (reader == 0 ? nowCpuMs : beforeCpuMs).push_back(cpu);
        }
    }
    const Spread now = spreadOf(nowMs), was = spreadOf(beforeMs);
    const Spread nowCpu = spreadOf(nowCpuMs), wasCpu = spreadOf(beforeCpuMs);
    state.counters["now_ms_min"] = now.min;
    state.counters["now_ms_med"] = now.median;
    state.counters["now_ms_max"] = now.max;
    state.counters["now_cpu_ms_med"] = nowCpu.median;
    state.counters["now_MBps_med"] = megabytes / (now.median / 1e3);
    state.counters["before_ms_min"] = was.min;
    state.counters["before_ms_med"] = was.median;
    state.counters["before_ms_max"] = was.max;
    state.counters["before_cpu_ms_med"] = wasCpu.median;
    state.counters["before_MBps_med"] = megabytes / (was.median / 1e3);
    state.counters["cpu_ratio_now_to_before"] = nowCpu.median / wasCpu.median;
    state.counters["plain_read_cpu_ms_med"] = spreadOf(plainCpuMs).median;
}
BENCHMARK(BM_ReadLargestMelodyFile)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

// How the recording was stored before: the slot got a copy and the record
// buffer, with its growth room, stayed as it was.
void finishRecordingBefore(MyRec::Engine& engine, MyRec::Melody& slot) {
    engine.recordBuffer.resize(static_cast<size_t>(engine.recordCount) + 1, 0);
    engine.recordBuffer[static_cast<size_t>(engine.recordCount)] = 0;
    slot.signature = {'R', 'R', 'R', 'R'};
    slot.events = engine.recordBuffer;
}

// The longest recording (kMaxEvents events) stopped, this version and the
// one before alternately: the time the stop takes and the memory the engine
// then holds for it (the slot and the record buffer, allocated sizes).
void BM_StopLongestRecording(benchmark::State& state) {
    // Each copy goes into new memory, as in a session that has not stored a
    // melody of that size before (this and the read above run last, since
    // the setting stays for the rest of the process).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    AppState app;
    std::vector<double> nowMs, beforeMs;
    double nowMB = 0, beforeMB = 0;
    for (auto _ : state) {
        for (int version = 0; version < 2; ++version) {
            MyRec::Engine engine(app, [](MidiShortMessage) {});
            engine.startRecording();
            for (int i = 0; i < MyRec::kMaxEvents; ++i) {
                engine.recordTick = i / 32;
                engine.appendEvent(0x7F3C90u);
            }
            MyRec::Melody slot;
            const auto t0 = Clock::now();
            if (version == 0)
                engine.finishRecording(slot);
            else
                finishRecordingBefore(engine, slot);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            const double mb = 4.0 * static_cast<double>(slot.events.capacity() + engine.recordBuffer.capacity()) / 1e6;
            (version == 0 ? nowMs : beforeMs).push_back(ms);
            (version == 0 ? nowMB : beforeMB) = mb;
            benchmark::DoNotOptimize(slot.events.data());
        }
    }
    const Spread now = spreadOf(nowMs), was = spreadOf(beforeMs);
    state.counters["now_ms_min"] = now.min;
    state.counters["now_ms_med"] = now.median;
    state.counters["now_ms_max"] = now.max;
    state.counters["now_held_MB"] = nowMB;
    state.counters["before_ms_min"] = was.min;
    state.counters["before_ms_med"] = was.median;
    state.counters["before_ms_max"] = was.max;
    state.counters["before_held_MB"] = beforeMB;
    state.counters["events_MB"] = 4.0 * (MyRec::kMaxEvents + 1) / 1e6;
}
BENCHMARK(BM_StopLongestRecording)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
