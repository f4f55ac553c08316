// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a Standard MIDI File imported into either
// track. A refusal gives one line of reason. What the reader accepts is a
// melody the player can walk: the program change first on the track's
// channel, then notes and program changes of that channel and the drums in
// time order up to the last tick, no more events than the bytes could hold,
// and the end mark. Exported again and imported, it comes back the same.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "recorder/mathhelper.h"
#include "recorder/smf.h"

namespace {

[[noreturn]] void broken(const char* what, uint32_t value = 0) {
    std::fprintf(stderr, "fuzz_smf: %s (0x%08x)\n", what, value);
    std::abort();
}

// Within a tick the file keeps the piano part and the drums apart, so they
// are compared piano part first, each in its own order.
std::vector<MyRec::MelodyEvent> byTickPianoFirst(std::vector<MyRec::MelodyEvent> events) {
    if (events.size() < 2) return events;
    std::stable_sort(events.begin() + 1, events.end() - 1, [](MyRec::MelodyEvent a, MyRec::MelodyEvent b) {
        const auto key = [](MyRec::MelodyEvent e) {
            return std::pair{MathHelper::highWord(e), (static_cast<uint32_t>(e) & 0x0F) == 9};
        };
        return key(a) < key(b);
    });
    return events;
}

void check(const MyRec::Melody& m, int track, size_t size) {
    const uint32_t channel = track == 1 ? 2 : 4;
    if (!m.hasRecording()) broken("no signature");
    if (m.events.size() < 2 || m.events.back() != 0) broken("no end mark");
    if (m.eventCount() > MyRec::kMaxEvents) broken("more events than a melody holds", m.eventCount());
    // Every event but the first program change took at least two bytes.
    if (m.events.size() > size / 2 + 2)
        broken("more events than bytes", static_cast<uint32_t>(m.events.size()));
    if ((static_cast<uint32_t>(m.events[0]) & 0xFFFF00FFu) != (0xC0 | channel))
        broken("the first event is not the track's program change", static_cast<uint32_t>(m.events[0]));
    if (m.pianoVel > 127 || m.drumVel > 127) broken("a velocity above 127");
    int last = 0;
    for (size_t i = 1; i + 1 < m.events.size(); ++i) {
        const auto e = static_cast<uint32_t>(m.events[i]);
        const uint32_t kind = e & 0xF0, ch = e & 0x0F;
        if (kind != 0x80 && kind != 0x90 && kind != 0xC0) broken("neither a note nor a program change", e);
        if (ch != channel && ch != 9) broken("an event off the track's channel and the drums", e);
        if (((e >> 8) & 0xFF) > 127) broken("a data byte above 127", e);
        const int tick = MathHelper::highWord(m.events[i]);
        if (tick < last || tick > MyRec::kMaxTick) broken("an event out of time order", e);
        last = tick;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (int track = 1; track <= 2; ++track) {
        QString error;
        const auto imported = MyRec::melodyFromSmf(bytes, track, 64, 64, &error);
        if (!imported) {
            if (error.isEmpty() || error.contains(QLatin1Char('\n')))
                broken("a refusal without one line of reason");
            return 0;
        }
        check(imported->melody, track, size);
        const QByteArray again = MyRec::smfFromMelody(imported->melody, 100);
        QString why;
        const auto back = MyRec::melodyFromSmf(again, track, 64, 64, &why);
        if (!back) {
            std::fprintf(stderr, "fuzz_smf: %s\n", qPrintable(why));
            broken("the exported melody was refused");
        }
        MyRec::Melody expected = imported->melody;
        expected.events = byTickPianoFirst(expected.events);
        MyRec::Melody got = back->melody;
        got.events = byTickPianoFirst(got.events);
        if (!(got == expected)) broken("the exported melody came back changed");
    }
    return 0;
}
