// SPDX-License-Identifier: GPL-3.0-or-later
// The joystick with SDL's virtual joystick attached: the CPU it costs while
// nothing is played, and the time from a button press to the drum's note-on
// at the port, for the joystick's own thread as the main window uses it and,
// in the same run, for the earlier design (a 1 ms timer on the GUI thread
// that read SDL's state on every tick).
//
// BM_JoystickIdleCpu/design:D     process CPU (all threads, CLOCK_PROCESS_CPUTIME_ID)
//                                 over 5 s of the event loop with the stick at
//                                 rest. D=0 nothing attached (the event loop
//                                 alone), 1 the 1 ms timer poll, 2 the main
//                                 window (offscreen, power ON, a timing port)
//                                 with the joystick's thread.
// BM_ButtonToPort/design:D/busy:B a thread of the benchmark presses button 1
//                                 every 20 to 30 ms (400 presses); the time
//                                 from just before SDL_JoystickSetVirtualButton
//                                 to the note-on reaching the port's send(),
//                                 measured on one clock. D=1 the 1 ms timer
//                                 poll, D=2 the main window, whose joystick
//                                 thread sends the note-on itself. B busy-loop
//                                 processes run beside it (4 = two per core).
//                                 Run it once more without CAP_SYS_NICE and
//                                 with `ulimit -r 0` to see the joystick
//                                 thread without its real-time priority.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <random>
#include <thread>

#include "app/frmpiano.h"
#include "base/dialogs.h"
#include "drums/drumpads.h"
#include "drums/joystick.h"
#include "support/busyloops.h"
#include "support/nodialogs.h"

namespace {

using Clock = std::chrono::steady_clock;

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Keeps the time each drum note-on reaches it.
class TimingPort final : public MidiOutPort {
public:
    uint32_t open() override { return 0; }
    uint32_t send(MidiShortMessage m) override {
        if ((m & 0xFF) == 0x99) {
            std::lock_guard lock(mutex);
            arrivals.push_back(Clock::now());
        }
        return 0;
    }
    uint32_t close() override { return 0; }
    std::mutex mutex;
    std::vector<Clock::time_point> arrivals;
};

// The earlier design: a 1 ms precise timer on the GUI thread reading joystick
// 1's state from SDL and applying it to the pads on every tick.
class TimerPoll {
public:
    explicit TimerPoll(TimingPort* port) : port_(port) {
        buildDrumPads(pads_);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
        up_ = true;
        SDL_JoystickEventState(SDL_IGNORE);
        joystick_ = SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : nullptr;
        if (!joystick_) return;
        SDL_JoystickUpdate();
        restX_ = SDL_JoystickGetAxis(joystick_, 0);
        restY_ = SDL_JoystickGetAxis(joystick_, 1);
        timer_.setInterval(1);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    ~TimerPoll() {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (up_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    bool ok() const { return joystick_ != nullptr; }

private:
    void tick() {
        SDL_JoystickUpdate();
        JoyReading r{0, SDL_JoystickGetAxis(joystick_, 0), SDL_JoystickGetAxis(joystick_, 1)};
        for (int b = 0; b < SDL_JoystickNumButtons(joystick_) && b < 32; ++b) {
            if (SDL_JoystickGetButton(joystick_, b)) r.buttons |= 1 << b;
        }
        for (const JoyAction& a : joyPlay(r, restX_, restY_, pads_, true, view_)) {
            if (a.strike && port_) port_->send(0x99u + 256u * 55u + 65536u * 64u);
        }
    }
    TimingPort* port_;
    DrumPadTable pads_{};
    JoyPadView view_;
    bool up_ = false;
    SDL_Joystick* joystick_ = nullptr;
    int restX_ = 0, restY_ = 0;
    QTimer timer_;
};

// The main window with its joystick thread, power ON, a timing port.
struct Window {
    Window() {
        paths.settingsFolder = paths.melodyFolder = paths.tempFolder = dir.path();
        window = std::make_unique<frmpiano>(paths, dialogs, [this](const MidiOutChoice&) {
            auto p = std::make_unique<TimingPort>();
            port = p.get();
            return p;
        });
        window->show();
        QElapsedTimer t;
        t.start();
        while (!window->joystick().isReady() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 50);
        window->chkStatus->setChecked(true);
    }
    bool ok() const { return window->joystick().isOpen() && window->state().powerOn; }
    QTemporaryDir dir;
    AppPaths paths;
    NoDialogs dialogs;
    TimingPort* port = nullptr;
    std::unique_ptr<frmpiano> window;
};

void runEventLoopFor(int ms) {
    QTimer::singleShot(ms, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

void BM_JoystickIdleCpu(benchmark::State& state) {
    const int design = static_cast<int>(state.range(0));
    VirtualJoystick stick;
    if (design > 0 && !stick.attach()) {
        state.SkipWithError("no virtual joystick");
        return;
    }
    std::unique_ptr<TimerPoll> poll;
    std::unique_ptr<Window> window;
    if (design == 1) poll = std::make_unique<TimerPoll>(nullptr);
    if (design == 2) window = std::make_unique<Window>();
    if ((poll && !poll->ok()) || (window && !window->ok())) {
        state.SkipWithError("the joystick did not open");
        return;
    }
    runEventLoopFor(500);  // settles
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        const auto t0 = Clock::now();
        runEventLoopFor(5000);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100.0 * (processCpuSeconds() - cpu0) / wall;
    }
}
BENCHMARK(BM_JoystickIdleCpu)
    ->ArgName("design")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_ButtonToPort(benchmark::State& state) {
    const int design = static_cast<int>(state.range(0));
    constexpr int kPresses = 400;
    VirtualJoystick stick;
    if (!stick.attach()) {
        state.SkipWithError("no virtual joystick");
        return;
    }
    TimingPort pollPort;
    std::unique_ptr<TimerPoll> poll;
    std::unique_ptr<Window> window;
    TimingPort* port = nullptr;
    if (design == 1) {
        poll = std::make_unique<TimerPoll>(&pollPort);
        port = &pollPort;
    } else {
        window = std::make_unique<Window>();
        port = window->port;
    }
    if ((poll && !poll->ok()) || (window && !window->ok())) {
        state.SkipWithError("the joystick did not open");
        return;
    }
    BusyLoops busy(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        {
            std::lock_guard lock(port->mutex);
            port->arrivals.clear();
        }
        std::vector<Clock::time_point> presses;
        presses.reserve(kPresses);
        std::thread presser([&] {
            std::mt19937 random(7);
            std::uniform_int_distribution<int> gap(20, 30);
            for (int i = 0; i < kPresses; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
                presses.push_back(Clock::now());
                stick.setButton(1, true);
                std::this_thread::sleep_for(std::chrono::milliseconds(8));
                stick.setButton(1, false);
            }
            QMetaObject::invokeMethod(qApp, [] { QTimer::singleShot(200, qApp, &QCoreApplication::quit); },
                                      Qt::QueuedConnection);
        });
        QCoreApplication::exec();  // the GUI thread waits for events as the program's does
        presser.join();
        // Each press is paired with the first note-on after it and before the next press.
        std::vector<double> ms;
        int missed = 0;
        {
            std::lock_guard lock(port->mutex);
            size_t a = 0;
            for (size_t i = 0; i < presses.size(); ++i) {
                while (a < port->arrivals.size() && port->arrivals[a] < presses[i]) ++a;
                const bool inTime = a < port->arrivals.size() &&
                                    (i + 1 == presses.size() || port->arrivals[a] < presses[i + 1]);
                if (!inTime) {
                    ++missed;
                    continue;
                }
                ms.push_back(std::chrono::duration<double, std::milli>(port->arrivals[a] - presses[i]).count());
            }
        }
        state.counters["missed"] = missed;
        std::sort(ms.begin(), ms.end());
        if (ms.empty()) {
            state.SkipWithError("nothing reached the port");
            return;
        }
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
        state.counters["max_ms"] = ms.back();
        state.counters["min_ms"] = ms.front();
    }
}
BENCHMARK(BM_ButtonToPort)
    ->ArgNames({"design", "busy"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({1, 4})
    ->Args({2, 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
