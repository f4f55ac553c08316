// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded synthesizer: power ON, one message, the output buffer.
// Run with a sound server (scripts/bench.sh starts the private one).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <memory>
#include <vector>

#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "base/dialogs.h"
#include "support/nodialogs.h"

namespace {

// The buffer latency PulseAudio reports for the synthesizer's own playback
// stream, in milliseconds: the sink input of this process named "Vemo Piano
// And Drum" (the server also plays other streams, such as the test server's
// silent keep-alive stream). -1 when there is none.
double serverBufferMs() {
    QProcess p;
    p.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    p.waitForFinished(3000);
    const QString pid = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    const QString name = QStringLiteral("application.name = \"Vemo Piano And Drum\"");
    const QRegularExpression latency(QStringLiteral("Buffer Latency: (\\d+) usec"));
    for (const QString& block : QString::fromUtf8(p.readAll()).split(QStringLiteral("Sink Input #"))) {
        if (!block.contains(pid) || !block.contains(name)) continue;
        const auto m = latency.match(block);
        if (m.hasMatch()) return m.captured(1).toDouble() / 1000.0;
    }
    return -1.0;
}

// Power ON of a port whose synthesizer has loaded its SoundFont (as it has
// once the program has run for a moment): the sound output opens and the
// program change is sent.
void BM_PowerOn(benchmark::State& state) {
    AppState app;
    NoDialogs dialogs;
    FluidSynthPort port;
    MidiDrum midi(app, dialogs, port);
    if (midi.openMidiPort() != 0) {  // the load, outside the timing
        state.SkipWithError("the synthesizer did not open (no sound server?)");
        return;
    }
    midi.closeMidiPort();
    std::vector<double> serverMs;
    for (auto _ : state) {
        if (midi.openMidiPort() != 0) {
            state.SkipWithError("the synthesizer did not open again");
            return;
        }
        state.PauseTiming();
        state.counters["configured_buffer_ms"] = port.bufferMilliseconds();
        // The server's figure settles once the stream has played for a moment.
        QThread::msleep(400);
        serverMs.push_back(serverBufferMs());
        midi.closeMidiPort();
        state.ResumeTiming();
    }
    std::sort(serverMs.begin(), serverMs.end());
    if (!serverMs.empty()) {
        state.counters["server_buffer_ms_min"] = serverMs.front();
        state.counters["server_buffer_ms_median"] = serverMs[serverMs.size() / 2];
        state.counters["server_buffer_ms_max"] = serverMs.back();
    }
}
BENCHMARK(BM_PowerOn)->Unit(benchmark::kMillisecond)->Iterations(10);

// A new port's first power ON: the SoundFont's load (on its own thread,
// waited for), then the output and the program change. This is what every
// power ON cost when power OFF deleted the synthesizer.
void BM_LoadAndPowerOn(benchmark::State& state) {
    AppState app;
    NoDialogs dialogs;
    for (auto _ : state) {
        auto port = std::make_unique<FluidSynthPort>();
        MidiDrum midi(app, dialogs, *port);
        if (midi.openMidiPort() != 0) {
            state.SkipWithError("the synthesizer did not open (no sound server?)");
            return;
        }
        state.PauseTiming();
        midi.closeMidiPort();
        port.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndPowerOn)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SendChannelMessage(benchmark::State& state) {
    AppState app;
    NoDialogs dialogs;
    FluidSynthPort port;
    MidiDrum midi(app, dialogs, port);
    if (midi.openMidiPort() != 0) {
        state.SkipWithError("the synthesizer did not open (no sound server?)");
        return;
    }
    uint8_t note = 40;
    for (auto _ : state) {
        midi.sendChannelMessage(144, 0, note, 80);
        midi.sendChannelMessage(128, 0, note, 0);
        note = note == 90 ? 40 : note + 1;
    }
    state.SetItemsProcessed(state.iterations() * 2);
    midi.closeMidiPort();
}
BENCHMARK(BM_SendChannelMessage)->Unit(benchmark::kMicrosecond);

}  // namespace
