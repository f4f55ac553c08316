// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI input latency: a note from a keyboard to the synthesizer.
//
// BM_DeviceNoteToSynth/synth:1/busy:B  an RtMidiOut of the benchmark, on JACK,
//     connected to the program's own input "Vemo Piano And Drum", plays a few
//     thousand short notes. For each note-on, the time from the entry of the
//     program's input handler (called by RtMidi's JACK callback on JACK's
//     process thread) to the return of MidiDrum::sendFromDevice for the
//     routed note-on, which returns once FluidSynthPort::send's
//     fluid_synth_noteon has returned: the router, the port's lock, FluidSynth's
//     own lock and the voice start, as the Session will call them. The real
//     FluidSynthPort with the system SoundFont plays to the sound server
//     (scripts/bench.sh starts the private one). B busy-loop processes run
//     beside it (4 = two per core).
// BM_DeviceNoteToSynth/synth:0  the same with a port that takes each message
//     and does nothing, so the figure is the input's own part: RtMidi's
//     thread, the router and MidiDrum's lock, without FluidSynth.
// BM_Rescan  one MidiInPort::rescan() (the Session's timer while the power is
//     ON) with the program's input and two devices open and four other
//     programs' ports present: what the GUI thread spends each time.
//
// A JACK server is started for the run (dummy backend, 256-frame periods,
// as jackd starts by default: real-time where allowed) unless
// JACK_DEFAULT_SERVER names one.
#include <benchmark/benchmark.h>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "midi/midiinport.h"
#include "midi/midiinrouter.h"
#include "support/busyloops.h"
#include "support/jackserver.h"
#include "support/nodialogs.h"

namespace {

using Clock = std::chrono::steady_clock;

// The JACK server of the run: the one JACK_DEFAULT_SERVER names when it
// answers, else a private one, named in the environment for RtMidi.
class JackForRun {
public:
    JackForRun() {
        if (qEnvironmentVariableIsSet("JACK_DEFAULT_SERVER") && JackServer::answers(qgetenv("JACK_DEFAULT_SERVER"))) return;
        own_ = std::make_unique<JackServer>();
        qputenv("JACK_DEFAULT_SERVER", own_->name());
        qputenv("JACK_NO_START_SERVER", "1");
    }
    bool ok() const { return JackServer::answers(qgetenv("JACK_DEFAULT_SERVER")); }

private:
    std::unique_ptr<JackServer> own_;
};

// Takes every message and does nothing with it.
class NullPort final : public MidiOutPort {
public:
    uint32_t open() override { return midiresult::kNoError; }
    uint32_t send(MidiShortMessage) override { return midiresult::kNoError; }
    uint32_t close() override { return midiresult::kNoError; }
};

void BM_DeviceNoteToSynth(benchmark::State& state) {
    const bool fluidSynth = state.range(0) != 0;
    constexpr int kNotes = 3000;
    JackForRun jack;
    if (!jack.ok()) {
        state.SkipWithError("no JACK server (jackd missing?)");
        return;
    }
    AppState app;
    NoDialogs dialogs;
    FluidSynthPort synth;
    NullPort null;
    MidiDrum midi(app, dialogs, fluidSynth ? static_cast<MidiOutPort&>(synth) : null);
    if (midi.openMidiPort() != 0) {
        state.SkipWithError("the synthesizer did not open (no sound server?)");
        return;
    }
    MidiInRouter router;
    std::vector<double> micros(kNotes + 16);
    std::atomic<int> measured{0};
    std::atomic<int> failed{0};
    std::atomic<int> realTime{-1};
    const auto input = makeRtMidiInPort();
    // As the Session's handler: route, send from this thread, and (there) queue
    // the lights for the GUI thread, which the benchmark leaves out.
    input->setHandler([&](int source, const unsigned char* bytes, size_t size) {
        const Clock::time_point start = Clock::now();
        if (realTime.load(std::memory_order_relaxed) < 0) realTime.store(sched_getscheduler(0) == SCHED_FIFO || sched_getscheduler(0) == SCHED_RR);
        const MidiInRouter::Routed routed = router.route(source, bytes, size);
        for (uint8_t i = 0; i < routed.count; ++i)
            if (midi.sendFromDevice(routed.synth[i]) != MidiDrum::DeviceSend::Sent) failed.fetch_add(1);
        if ((bytes[0] & 0xF0) == 0x90 && size == 3 && bytes[2] > 0) {
            const int n = measured.load(std::memory_order_relaxed);
            if (n < static_cast<int>(micros.size())) {
                micros[n] = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
                measured.store(n + 1, std::memory_order_release);
            }
        }
    });
    const MidiInPort::Changes opened = input->open(QString());
    RtMidiOut keys(RtMidi::UNIX_JACK, "Vemo Bench Keys");
    for (unsigned i = 0; i < keys.getPortCount(); ++i) {
        const std::string name = keys.getPortName(i);
        if (name.rfind("Vemo Piano And Drum", 0) == 0 && name.size() > 20 &&
            name.compare(name.size() - 20, 20, ":Vemo Piano And Drum") == 0)
            keys.openPort(i, "out");
    }
    if (!keys.isPortOpen()) {
        state.SkipWithError("the program's input port did not appear");
        return;
    }
    BusyLoops busy(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        measured.store(0);
        std::mt19937 random(11);
        std::uniform_int_distribution<int> gapMicros(500, 2500);
        for (int i = 0; i < kNotes; ++i) {
            const unsigned char note = 48 + i % 24;
            std::vector<unsigned char> on{0x90, note, 100};
            keys.sendMessage(&on);
            std::this_thread::sleep_for(std::chrono::microseconds(gapMicros(random)));
            std::vector<unsigned char> off{0x80, note, 0};
            keys.sendMessage(&off);
        }
        for (int i = 0; i < 300 && measured.load() < kNotes; ++i) QThread::msleep(10);
    }
    input->close();
    midi.closeMidiPort();
    const int n = std::min(measured.load(std::memory_order_acquire), kNotes);
    std::vector<double> us(micros.begin(), micros.begin() + n);
    std::sort(us.begin(), us.end());
    state.counters["notes"] = n;
    state.counters["send_failed"] = failed.load();
    state.counters["handler_thread_realtime"] = realTime.load();
    if (us.empty()) return;
    state.counters["min_us"] = us.front();
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
    (void)opened;
}
BENCHMARK(BM_DeviceNoteToSynth)
    ->ArgNames({"synth", "busy"})
    ->Args({1, 0})
    ->Args({1, 4})
    ->Args({0, 0})
    ->Args({0, 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_Rescan(benchmark::State& state) {
    JackForRun jack;
    if (!jack.ok()) {
        state.SkipWithError("no JACK server (jackd missing?)");
        return;
    }
    // Two devices' ports, as their drivers show them.
    JackKeyboard piano(qgetenv("JACK_DEFAULT_SERVER"), "Bench Piano"), pads(qgetenv("JACK_DEFAULT_SERVER"), "Bench Pads");
    std::vector<std::unique_ptr<RtMidiOut>> others;
    for (int i = 0; i < 4; ++i) {
        others.push_back(std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "Vemo Bench Other"));
        others.back()->openVirtualPort("out");
    }
    const auto input = makeRtMidiInPort();
    input->setHandler([](int, const unsigned char*, size_t) {});
    const MidiInPort::Changes opened = input->open(QString());
    state.counters["ports_open"] = static_cast<double>(opened.opened.size());
    for (auto _ : state) {
        const MidiInPort::Changes changes = input->rescan();
        benchmark::DoNotOptimize(changes.opened.size());
    }
}
BENCHMARK(BM_Rescan)->Unit(benchmark::kMicrosecond);

}  // namespace
