// The embedded synthesizer: power ON, one message, the output buffer.
// Run with a sound server (scripts/bench.sh starts the private one).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "app/toolkit/dialogs.h"

namespace {

class NoDialogs final : public Dialogs {
public:
    MsgResult messageBox(const QString&, MsgIcon, MsgButtons, const QString&) override { return MsgResult::Ok; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
};

// The latency PulseAudio reports for our playback stream, in milliseconds.
double serverBufferMs() {
    QProcess p;
    p.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    p.waitForFinished(3000);
    const auto m = QRegularExpression(QStringLiteral("Buffer Latency: (\\d+) usec")).match(QString::fromUtf8(p.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() / 1000.0 : -1.0;
}

void BM_PowerOn(benchmark::State& state) {
    AppState app;
    NoDialogs dialogs;
    for (auto _ : state) {
        FluidSynthPort port;
        MidiDrum midi(app, dialogs, port);
        if (midi.openMidiPort() != 0) {
            state.SkipWithError("the synthesizer did not open (no sound server?)");
            return;
        }
        state.PauseTiming();
        state.counters["configured_buffer_ms"] = port.bufferMilliseconds();
        state.counters["server_buffer_ms"] = serverBufferMs();
        midi.closeMidiPort();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PowerOn)->Unit(benchmark::kMillisecond)->Iterations(10);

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
