// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a melody file. What the reader accepts is
// then played, loop by loop, into a recording port: every message the player
// sends must be a channel message, no step may send more than the bound, and
// one loop plays every event exactly once.
#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "recorder/melodyfile.h"
#include "recorder/myrec.h"
#include "support/recordingport.h"

namespace {

[[noreturn]] void broken(const char* what, uint32_t value = 0) {
    std::fprintf(stderr, "fuzz_melodyfile: %s (0x%08x)\n", what, value);
    std::abort();
}

bool validChannelMessage(MidiShortMessage m) {
    const uint32_t status = m & 0xFFu;
    return status >= 0x80u && status <= 0xEFu && ((m >> 8) & 0xFFu) < 0x80u && ((m >> 16) & 0xFFu) < 0x80u &&
           (m >> 24) == 0;
}

void play(const MyRec::Melody& melody) {
    RecordingPort port;
    port.open();
    AppState state;
    MyRec::Engine engine{state, [&port](MidiShortMessage m) { return port.send(m) == midiresult::kNoError; }};
    if (!engine.startPlayback(melody, 0)) broken("the port refused the first event");
    if (port.sent.size() != 1) broken("the start sends the first event alone", static_cast<uint32_t>(port.sent.size()));
    // One loop: the last tick, plus one step for every bound's worth of events.
    const int64_t events = melody.eventCount() - 1;
    const int64_t steps = MyRec::kMaxTick + 2 + events / MyRec::kMaxEventsPerStep;
    for (int64_t i = 0; i < steps; ++i) {
        const size_t before = port.sent.size();
        engine.playTick[0] += 1;
        if (!engine.playerStep(melody, 0)) broken("the port refused an event");
        if (port.sent.size() - before > static_cast<size_t>(MyRec::kMaxEventsPerStep))
            broken("one step sent more than the bound", static_cast<uint32_t>(port.sent.size() - before));
        if (engine.playPosition[0] == 1 && engine.playTick[0] == 0) break;  // the melody starts again
    }
    if (engine.playPosition[0] != 1 || engine.playTick[0] != 0) broken("the melody never came round");
    if (static_cast<int64_t>(port.sent.size()) != events + 1)
        broken("one loop did not play every event once", static_cast<uint32_t>(port.sent.size()));
    for (MidiShortMessage m : port.sent)
        if (!validChannelMessage(m)) broken("the player sent a message that is not a channel message", m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const auto melody = MyRec::readMelody(device);
    if (melody) {
        // What the reader accepts is a melody the player can walk: the count
        // fits the bytes and the end mark is there.
        if (melody->events.size() < 2 || melody->events.back() != 0) broken("no end mark");
        if (46 + 4 * melody->events.size() > size) broken("more events than bytes");
        if (melody->eventCount() > MyRec::kMaxEvents) broken("more events than a recording holds");
        play(*melody);
    }
    return 0;
}
