// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: from a key event to the port, the CPU a held mouse button
// costs, and the memory of the running program with the power ON.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <sys/resource.h>

#include "app/frmpiano.h"
#include "base/dialogs.h"
#include "support/nodialogs.h"

namespace {

// Times the moment each message reaches the port.
class TimingPort final : public MidiOutPort {
public:
    uint32_t open() override { return 0; }
    // Stamps the moment each message arrives, so the latest send overwrites the stamp of the one
    // before.
    uint32_t send(MidiShortMessage) override {
        arrived = std::chrono::steady_clock::now();
        return 0;
    }
    uint32_t close() override { return 0; }
    std::chrono::steady_clock::time_point arrived;
};

// All three folders point at one temporary directory, which must outlive the window built from
// these paths.
AppPaths scratchPaths(const QTemporaryDir& dir) {
    AppPaths p;
    p.settingsFolder = p.melodyFolder = p.tempFolder = dir.path();
    return p;
}

void BM_KeyEventToPort(benchmark::State& state) {
    QTemporaryDir dir;
    NoDialogs dialogs;
    TimingPort* port = nullptr;
    // The factory keeps a raw pointer to the port it hands over, so the benchmark can read that
    // port's stamp while the window owns it.
    frmpiano w(scratchPaths(dir), dialogs, [&](const MidiOutChoice&) {
        auto p = std::make_unique<TimingPort>();
        port = p.get();
        return p;
    });
    w.show();
    w.chkReverb->setChecked(false);
    // Checking this box turns the power on; the window then opens its port through the factory
    // above.
    w.chkStatus->setChecked(true);
    std::vector<double> micros;
    for (auto _ : state) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier);
        const auto t0 = std::chrono::steady_clock::now();
        // sendEvent delivers the key synchronously, so by the time it returns the port has already
        // stamped the key's message.
        QApplication::sendEvent(&w, &down);
        micros.push_back(std::chrono::duration<double, std::micro>(port->arrived - t0).count());
        // The release goes out after the reading, so each pass starts again with the key up.
        QApplication::sendEvent(&w, &up);
    }
    // Percentiles are taken by index into the sorted samples: with 20000 samples, p50 is element
    // 10000 and p99 is element 19800.
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_KeyEventToPort)->Iterations(20000);

double cpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // Adds user and system time, each as whole seconds plus microseconds over 1e6.
    return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

void BM_MouseHeldStillOnAKey(benchmark::State& state) {
    QTemporaryDir dir;
    NoDialogs dialogs;
    frmpiano w(scratchPaths(dir), dialogs, [](const MidiOutChoice&) { return std::make_unique<TimingPort>(); });
    w.show();
    w.chkStatus->setChecked(true);
    // Returns CPU seconds over wall seconds times 100; for example, 0.04 s of CPU in 2.0 s of
    // waiting gives 2%.
    auto cpuPercentOver2s = [] {
        const double c0 = cpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        QTest::qWait(2000);  // the event loop runs
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return 100.0 * (cpuSeconds() - c0) / wall;
    };
    for (auto _ : state) {
        state.counters["idle_cpu_percent"] = cpuPercentOver2s();
        // The button stays pressed and the mouse stays still while the second reading is taken.
        QTest::mousePress(w.Command1[10], Qt::LeftButton);
        state.counters["held_cpu_percent"] = cpuPercentOver2s();
        QTest::mouseRelease(w.Command1[10], Qt::LeftButton);
    }
}
BENCHMARK(BM_MouseHeldStillOnAKey)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Skips the 6 characters of "VmRSS:"; stol passes over the spaces and stops at " kB". The
        // function returns -1 when no such line exists.
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

void BM_ResidentMemoryPowerOn(benchmark::State& state) {
    QTemporaryDir dir;
    NoDialogs dialogs;
    frmpiano w(scratchPaths(dir), dialogs);
    w.show();
    for (auto _ : state) {
        w.chkStatus->setChecked(true);
        // The SoundFont may still be loading: the power comes ON when it has.
        for (int i = 0; i < 1000 && w.powerPending(); ++i) QTest::qWait(10);
        if (!w.state().powerOn) {
            state.SkipWithError("the synthesizer did not open (no sound server?)");
            return;
        }
        QTest::keyClick(&w, Qt::Key_Q);  // the piano's samples load on first use
        QTest::qWait(300);
        state.counters["resident_MB"] = residentKb() / 1024.0;
        // Unchecking the box turns the power off again.
        w.chkStatus->setChecked(false);
    }
}
BENCHMARK(BM_ResidentMemoryPowerOn)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
