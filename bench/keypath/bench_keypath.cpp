// SPDX-License-Identifier: GPL-3.0-or-later
// Where the time goes between a key and its sound, piece by piece, so that
// each millisecond of "key to sound" (bench_output) has an owner:
//
//  - BM_XKeyToWindow: an XTEST key press sent to a private Xvfb until Qt
//    hands the KeyPress to a window of this process (the X server, Qt's
//    event reader thread, the GUI thread's event loop). The program's own
//    work from there to the port is BM_KeyEventToPort in bench_app.
//  - BM_SendToSound/<buffer>/<state>: a note-on handed to the real
//    FluidSynthPort until its first sample above -50 dBFS reaches the null
//    sink's monitor (monitor::Recorder: the lower envelope of the arrival
//    stamps), for the adaptive default and fixed buffers, with the stream
//    resting (silence for 2 s before) or playing (an inaudible voice held).
//    The server's own latency for the stream is printed beside it
//    (`pactl list sink-inputs`: "Buffer Latency" and "Sink Latency").
//
// Needs the private PulseAudio server (scripts/bench.sh starts it) and Xvfb.
//   bash scripts/bench.sh bench_keypath
//   VEMO_KEYPATH_PRESSES=30 build/bench/keypath/bench_keypath
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <pthread.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "midi/fluidsynthport.h"
#include "support/monitorrecorder.h"
#include "support/xvfb.h"

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using monitor::Clock;

int presses() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VEMO_KEYPATH_PRESSES", &ok);
    return ok && n > 0 ? n : 16;
}

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// "min / median / max" of the figures, in milliseconds.
QString mmm(std::vector<double> v) {
    if (v.empty()) return QStringLiteral("-");
    std::sort(v.begin(), v.end());
    const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return QStringLiteral("%1 / %2 / %3").arg(v.front(), 0, 'f', 2).arg(median, 0, 'f', 2).arg(v.back(), 0, 'f', 2);
}

void report(benchmark::State& state, const char* what, const std::vector<double>& ms) {
    std::printf("%-48s %s ms (%zu)\n", what, qPrintable(mmm(ms)), ms.size());
    if (ms.empty()) return;
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    state.counters["min_ms"] = v.front();
    state.counters["median_ms"] = v[v.size() / 2];
    state.counters["max_ms"] = v.back();
}

// ---- the X server to the window ---------------------------------------------

// Notes when the window is handed a key press.
class KeyWatch : public QWidget {
public:
    std::optional<Clock::time_point> pressed;
    QEventLoop* waiting = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->isAutoRepeat()) return;
        pressed = Clock::now();
        if (waiting) waiting->quit();
    }
};

void BM_XKeyToWindow(benchmark::State& state) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs Xvfb (bash scripts/deps.sh test)");
        return;
    }
    for (auto _ : state) {
        KeyWatch w;
        w.resize(200, 100);
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w)) {
            state.SkipWithError("the window did not get the keyboard");
            return;
        }
        // libXtst is on every X desktop; its headers need not be.
        using KeyFn = int (*)(Display*, unsigned int, int, unsigned long);
        void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
        const auto fakeKey = xtst ? reinterpret_cast<KeyFn>(dlsym(xtst, "XTestFakeKeyEvent")) : nullptr;
        if (!fakeKey) {
            state.SkipWithError("libXtst.so.6 is missing");
            return;
        }
        Display* dpy = XOpenDisplay(nullptr);
        const KeyCode q = XKeysymToKeycode(dpy, XK_q);
        std::vector<double> ms;
        for (int i = 0; i < presses(); ++i) {
            w.pressed.reset();
            QTest::qWait(50);
            // The event loop waits as the program's does (QTest's waits
            // look only every 10 ms).
            QEventLoop loop;
            w.waiting = &loop;
            QTimer::singleShot(1000, &loop, &QEventLoop::quit);
            const auto t0 = Clock::now();
            fakeKey(dpy, q, True, 0);
            XFlush(dpy);
            loop.exec();
            w.waiting = nullptr;
            if (w.pressed) ms.push_back(msBetween(t0, *w.pressed));
            fakeKey(dpy, q, False, 0);
            XFlush(dpy);
        }
        XCloseDisplay(dpy);
        report(state, "XTEST key press to the window's key event", ms);
    }
}
BENCHMARK(BM_XKeyToWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the port to the sink ---------------------------------------------------

// The server's "Buffer Latency" and "Sink Latency" of this process's stream.
QString serverLatency() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    pactl.waitForFinished(5000);
    const QString pid = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    for (const QString& block : QString::fromUtf8(pactl.readAllStandardOutput()).split(QStringLiteral("Sink Input #"))) {
        if (!block.contains(pid)) continue;
        const auto buffer = QRegularExpression(QStringLiteral("Buffer Latency: (\\d+) usec")).match(block);
        const auto sink = QRegularExpression(QStringLiteral("Sink Latency: (\\d+) usec")).match(block);
        return QStringLiteral("the server holds %1 ms in the stream, %2 ms in the sink")
            .arg(buffer.captured(1).toDouble() / 1000, 0, 'f', 1)
            .arg(sink.captured(1).toDouble() / 1000, 0, 'f', 1);
    }
    return QStringLiteral("no stream of this process");
}

MidiShortMessage pack(int status, int d1, int d2) {
    return static_cast<MidiShortMessage>(status | (d1 << 8) | (d2 << 16));
}

// state.range(0): period size (0: the adaptive default); range(1): periods;
// range(2): 1 while another voice holds the stream playing, 0 resting.
void BM_SendToSound(benchmark::State& state) {
    const int periodSize = static_cast<int>(state.range(0));
    const bool playing = state.range(2) != 0;
    for (auto _ : state) {
        monitor::Recorder rec;
        if (!rec.start("bench_keypath")) {
            state.SkipWithError("no sound server");
            return;
        }
        FluidSynthPort port(QString(), std::nullopt,
                            periodSize ? std::optional<int>(periodSize) : std::nullopt,
                            periodSize ? std::optional<int>(static_cast<int>(state.range(1))) : std::nullopt);
        if (port.open() != 0) {
            state.SkipWithError(qPrintable(port.errorText()));
            return;
        }
        port.send(pack(0xC0, 0, 0));
        port.send(pack(0xB0, 91, 0));  // no reverb: each note ends soon after its key
        if (playing) {
            // The lowest piano key at the softest touch: a voice, far below
            // the onset's threshold, that keeps the stream from resting.
            port.send(pack(0xC1, 0, 0));
            port.send(pack(0x91, 21, 1));
        }
        QTest::qWait(1000);
        if (playing) {
            const auto now = Clock::now();
            std::printf("    the held voice peaks at %.1f dBFS\n",
                        20 * std::log10(std::max(1e-9f, rec.peak(now - std::chrono::milliseconds(500), now))));
        }
        std::vector<double> ms;
        for (int i = 0; i < presses(); ++i) {
            // A note's release dies away within a second; resting takes half
            // a second of silence more.
            QTest::qWait(playing ? 1200 : 2000);
            const auto t0 = Clock::now();
            port.send(pack(0x90, 60, 100));
            if (const auto onset = rec.onsetAfter(t0, 2000)) ms.push_back(*onset);
            port.send(pack(0x80, 60, 0));
        }
        const QString held = serverLatency();
        const int grown = port.underruns();
        port.close();
        const QString what = QStringLiteral("note-on to the sink, %1, %2")
                                 .arg(periodSize ? QStringLiteral("%1 x %2").arg(state.range(1)).arg(periodSize)
                                                 : QStringLiteral("default"),
                                      playing ? QStringLiteral("playing") : QStringLiteral("resting"));
        report(state, qPrintable(what), ms);
        std::printf("    %s; buffer now %d x %d; %d underruns\n", qPrintable(held), port.periods(),
                    port.periodSize(), grown);
        state.counters["underruns"] = grown;
    }
}
BENCHMARK(BM_SendToSound)
    ->ArgsProduct({{0}, {0}, {0, 1}})
    ->Args({64, 2, 1})
    ->Args({128, 3, 1})
    ->Args({512, 4, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same for a bare `fluidsynth -a pulseaudio` at its defaults: the moment
// its "noteon" command is written to its shell, to the sink.
void BM_BareFluidsynthToSound(benchmark::State& state) {
    for (auto _ : state) {
        monitor::Recorder rec;
        if (!rec.start("bench_keypath")) {
            state.SkipWithError("no sound server");
            return;
        }
        QProcess synth;
        synth.setProcessChannelMode(QProcess::MergedChannels);
        synth.setStandardOutputFile(QProcess::nullDevice());
        synth.start(QStringLiteral("fluidsynth"), {QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("pulseaudio"),
                                                   FluidSynthPort::systemSoundFont()});
        if (!synth.waitForStarted(5000)) {
            state.SkipWithError("fluidsynth is not installed (bash scripts/deps.sh peers)");
            return;
        }
        QTest::qWait(3000);  // the SoundFont loads
        synth.write("cc 0 91 0\n");
        std::vector<double> ms;
        for (int i = 0; i < presses(); ++i) {
            QTest::qWait(1200);
            const auto t0 = Clock::now();
            synth.write("noteon 0 60 100\n");
            synth.waitForBytesWritten(100);
            if (const auto onset = rec.onsetAfter(t0, 2000)) ms.push_back(*onset);
            synth.write("noteoff 0 60\n");
        }
        synth.write("quit\n");
        synth.closeWriteChannel();
        if (!synth.waitForFinished(3000)) synth.kill();
        report(state, "noteon to the sink, bare fluidsynth", ms);
    }
}
BENCHMARK(BM_BareFluidsynthToSound)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the machine ---------------------------------------------------------------

// How late a real-time thread that sleeps 1 ms wakes up, over 5 s: no output
// buffer shorter than the worst of these plays without a gap on this machine.
void BM_MachineWakeUp(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> late;
        std::thread probe([&late] {
            sched_param p{};
            p.sched_priority = 70;
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &p);
            const auto until = Clock::now() + std::chrono::seconds(5);
            for (auto t = Clock::now(); t < until;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                const auto now = Clock::now();
                late.push_back(msBetween(t, now) - 1.0);
                t = now;
            }
        });
        probe.join();
        const auto over = std::count_if(late.begin(), late.end(), [](double ms) { return ms > 5.0; });
        report(state, "a 1 ms sleep of a SCHED_FIFO thread, late by", late);
        std::printf("    %ld of %zu wake-ups more than 5 ms late in 5 s\n", static_cast<long>(over), late.size());
        state.counters["over_5ms"] = static_cast<double>(over);
    }
}
BENCHMARK(BM_MachineWakeUp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// A private X server for the window's figure, started before Qt looks for one.
int main(int argc, char** argv) {
    PrivateXServer xvfb;
    const QString display = xvfb.start();
    if (!display.isEmpty()) qputenv("DISPLAY", display.toLatin1());
    qputenv("QT_QPA_PLATFORM", display.isEmpty() ? "offscreen" : "xcb");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
