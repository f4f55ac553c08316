// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as the journal of a recording in progress, as
// the start-up after a crash finds it. What the reader accepts must be a take
// a recording could have made, and the melody stored from it must read back
// from its file image as the same melody.
#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "recorder/mathhelper.h"
#include "recorder/melodyfile.h"
#include "recorder/takejournal.h"

namespace {

[[noreturn]] void broken(const char* what, uint32_t value = 0) {
    std::fprintf(stderr, "fuzz_takejournal: %s (0x%08x)\n", what, value);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString why;
    const auto take = MyRec::parseTakeJournal(bytes, &why);
    if (!take) {
        if (why.isEmpty()) broken("refused without a reason");
        return 0;
    }
    if (MyRec::journalHeaderBytes(take->header) != bytes.first(MyRec::kJournalHeaderSize))
        broken("the header does not come back as it was read");
    if (take->slot < 0 || take->slot >= MyRec::kSlotCount) broken("no slot", static_cast<uint32_t>(take->slot));
    if (take->pianoVel > 127 || take->drumVel > 127) broken("a velocity above 127");
    if (take->events.empty() || take->events.size() > static_cast<size_t>(MyRec::kMaxEvents))
        broken("an event count no recording has", static_cast<uint32_t>(take->events.size()));
    const uint32_t channel = take->header.track == 1 ? 2 : 4;
    if (static_cast<uint32_t>(take->events[0]) != (0xC0u | channel) + (static_cast<uint32_t>(take->events[0]) & 0xFF00u))
        broken("the take does not begin with its program change", static_cast<uint32_t>(take->events[0]));
    int tick = 0;
    for (MyRec::MelodyEvent e : take->events) {
        const uint32_t m = static_cast<uint32_t>(e);
        if (!MyRec::isChannelMessage(m)) broken("an event that is not a channel message", m);
        if ((m & 0x0Fu) != channel && (m & 0x0Fu) != 9) broken("an event on another track's channel", m);
        if (MathHelper::highWord(e) < tick) broken("an event going back in time", m);
        tick = MathHelper::highWord(e);
    }
    const MyRec::Melody melody = take->melody();
    QByteArray image = MyRec::melodyFileBytes(melody);
    QBuffer device(&image);
    device.open(QIODevice::ReadOnly);
    const auto back = MyRec::readMelody(device, &why);
    if (!back) broken("the stored melody does not read back");
    if (!(*back == melody)) broken("the stored melody reads back changed");
    return 0;
}
