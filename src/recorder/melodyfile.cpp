// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/melodyfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

#include "base/midimessage.h"
#include "base/atomicfile.h"
#include "base/writetarget.h"

namespace MyRec {

namespace {

constexpr qint64 kHeaderSize = 46;  // up to and including the lower bound
constexpr qint64 kCountOffset = 38;
constexpr int kMinElements = 2;  // the program change and the end mark
// Elements read from the device at a time: 64 KB, small enough for the stack
// and large enough that the device reads straight into it.
constexpr int32_t kReadChunk = 16384;

void appendLe16(QByteArray& out, uint16_t v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void appendLe32(QByteArray& out, int32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// A channel message (a channel status byte, then a data byte) with a tick
// from 0 to kMaxTick; written without branches so that a whole buffer is
// checked at the speed it is copied.
inline bool isPlayableEvent(uint32_t e) {
    constexpr uint32_t kChannelStatuses = midi::kSystemStart - midi::NoteOff;
    constexpr uint32_t kDataTopBitOrNegativeTick = 1u << 15 | 1u << 31;
    return static_cast<uint32_t>(midi::status(e) - midi::NoteOff) < kChannelStatuses &&
           (e & kDataTopBitOrNegativeTick) == 0;
}

// The storage of a long melody is new memory: its pages are made present in
// one call rather than one page fault at a time as the events are copied in,
// which halved the time of ten of the largest files on a virtual machine
// where page faults are dear. Only a hint: a kernel that does not know it
// (before Linux 5.14) leaves the pages to come in as they are touched.
void makePresent(const void* begin, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr size_t kWorthIt = size_t{1} << 20;
    if (bytes < kWorthIt) return;
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(page - 1);
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)bytes;
#endif
}

bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

QString melodyFilePath(const QString& programFolder, int track, int slot) {
    const QString prefix = track == 1 ? QStringLiteral("AutoRec") : QStringLiteral("AutoRec2");
    return programFolder + QLatin1Char('/') + prefix + QString::number(slot);
}

QByteArray melodyFileBytes(const Melody& melody) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(kHeaderSize + 4 * melody.events.size()));
    out.append(melody.signature.data(), static_cast<qsizetype>(melody.signature.size()));
    out.append(melody.title.data(), static_cast<qsizetype>(melody.title.size()));
    out.append(static_cast<char>(melody.pianoVel));
    out.append(static_cast<char>(melody.drumVel));
    appendLe16(out, 1);
    appendLe32(out, static_cast<int32_t>(melody.events.size()));
    appendLe32(out, 0);
    if constexpr (std::endian::native == std::endian::little) {
        out.append(reinterpret_cast<const char*>(melody.events.data()),
                   static_cast<qsizetype>(4 * melody.events.size()));
    } else {
        for (MelodyEvent e : melody.events) appendLe32(out, e);
    }
    return out;
}

bool writeMelodyFile(const QString& path, const Melody& melody, QString* error) {
    QString refused;
    const QString target = resolveOwnFileTarget(path, &refused);
    if (target.isEmpty()) return fail(error, refused);
    return writeFileAtomically(target, melodyFileBytes(melody), error);
}

bool isChannelMessage(uint32_t message) {
    return midi::isChannelStatus(midi::status(message)) && !midi::isStatusByte((message >> 8) & 0xFFu);
}

std::optional<Melody> readMelody(QIODevice& device, QString* error) {
    const auto refuse = [error](const QString& why) -> std::optional<Melody> {
        fail(error, why);
        return std::nullopt;
    };
    char header[kHeaderSize];
    if (device.read(header, kHeaderSize) != kHeaderSize)
        return refuse(QStringLiteral("shorter than its header"));

    Melody m;
    std::copy(header, header + 4, m.signature.begin());
    std::copy(header + 4, header + 34, m.title.begin());
    m.pianoVel = static_cast<uint8_t>(header[34]);
    m.drumVel = static_cast<uint8_t>(header[35]);
    const uint16_t dimensions = qFromLittleEndian<uint16_t>(header + 36);
    const int32_t count = qFromLittleEndian<int32_t>(header + kCountOffset);
    const int32_t lowerBound = qFromLittleEndian<int32_t>(header + 42);
    if (dimensions != 1 || lowerBound != 0)
        return refuse(QStringLiteral("array header is not one dimension from 0"));
    if (count < kMinElements) return refuse(QStringLiteral("element count %1 is below 2").arg(count));
    if (count > kMaxEvents + 1)
        return refuse(QStringLiteral("element count %1 is more than a recording can hold").arg(count));
    if (m.pianoVel > 127 || m.drumVel > 127) return refuse(QStringLiteral("a velocity is above 127"));

    // The count is checked against what is there before anything is allocated.
    const qint64 wanted = 4 * static_cast<qint64>(count);
    const qint64 available = device.isSequential() ? device.bytesAvailable() : device.size() - device.pos();
    if (available < wanted)
        return refuse(QStringLiteral("element count %1 needs %2 bytes, %3 are there")
                          .arg(count)
                          .arg(wanted)
                          .arg(available));

    // The elements come in through a small buffer and go into the melody's
    // storage once, reserved at its final size: converted and checked on the
    // way, so a file of a million events is read in one pass and costs its
    // 4 bytes per event, no more. A broken element stops the read there.
    m.events.reserve(static_cast<size_t>(count));
    makePresent(m.events.data(), 4 * static_cast<size_t>(count));
    MelodyEvent elements[kReadChunk];
    for (int32_t index = 0; index < count;) {
        const int32_t n = std::min(kReadChunk, count - index);
        if (device.read(reinterpret_cast<char*>(elements), 4 * qint64{n}) != 4 * qint64{n})
            return refuse(QStringLiteral("elements cannot be read"));
        // Every event goes out to the port as it is: only channel messages
        // with a tick the recording clock can reach are played. The last
        // element is the end mark, not an event.
        const int32_t events = std::min(n, count - 1 - index);
        for (int32_t k = 0; k < n; ++k) elements[k] = qFromLittleEndian(elements[k]);
        bool playable = true;
        for (int32_t k = 0; k < events; ++k) playable &= isPlayableEvent(static_cast<uint32_t>(elements[k]));
        for (int32_t k = 0; !playable && k < events; ++k) {
            const uint32_t e = static_cast<uint32_t>(elements[k]);
            if (!isChannelMessage(e))
                return refuse(QStringLiteral("event %1 (0x%2) is not a channel message")
                                  .arg(index + k)
                                  .arg(e, 8, 16, QLatin1Char('0')));
            if (elements[k] < 0)
                return refuse(QStringLiteral("event %1 has a tick beyond %2").arg(index + k).arg(kMaxTick));
        }
        m.events.insert(m.events.end(), elements, elements + n);
        index += n;
    }
    if (m.events.back() != 0) return refuse(QStringLiteral("last element is not the zero end mark"));
    return m;
}

std::optional<Melody> readMelodyFile(const QString& path, QString* error) {
    QFile file(path);
    // Unbuffered: the reader takes large pieces, which need no second copy
    // through the device's own buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        fail(error, file.errorString());
        return std::nullopt;
    }
    // Not even read: no recording is that long.
    if (file.size() > kMaxFileSize) {
        fail(error, QStringLiteral("%1 bytes is more than a recording can hold").arg(file.size()));
        return std::nullopt;
    }
    return readMelody(file, error);
}

int loadStoredMelodies(const QString& programFolder, MelodySlots& track1Melodies,
                       MelodySlots& track2Melodies) {
    int filled = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        for (int track = 1; track <= 2; ++track) {
            const QString path = melodyFilePath(programFolder, track, i);
            if (!QFileInfo(path).isFile()) continue;
            QString why;
            if (auto melody = readMelodyFile(path, &why)) {
                (track == 1 ? track1Melodies : track2Melodies)[static_cast<size_t>(i)] = std::move(*melody);
                ++filled;
            } else {
                std::fprintf(stderr, "Melody file %s not loaded: %s\n", qPrintable(path), qPrintable(why));
            }
        }
    }
    return filled;
}

}  // namespace MyRec
