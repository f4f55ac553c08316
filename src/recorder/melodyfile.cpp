// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/melodyfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstdio>

#include "base/atomicfile.h"
#include "base/writetarget.h"

namespace MyRec {

namespace {

constexpr qint64 kHeaderSize = 46;  // up to and including the lower bound
constexpr qint64 kCountOffset = 38;
constexpr int kMinElements = 2;  // the program change and the end mark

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
    for (MelodyEvent e : melody.events) appendLe32(out, e);
    return out;
}

bool writeMelodyFile(const QString& path, const Melody& melody, QString* error) {
    QString refused;
    const QString target = resolveOwnFileTarget(path, &refused);
    if (target.isEmpty()) return fail(error, refused);
    return writeFileAtomically(target, melodyFileBytes(melody), error);
}

bool isChannelMessage(uint32_t message) {
    const uint32_t status = message & 0xFFu;
    const uint32_t data1 = (message >> 8) & 0xFFu;
    return status >= 0x80u && status <= 0xEFu && data1 < 0x80u;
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

    m.events.resize(static_cast<size_t>(count));
    if (device.read(reinterpret_cast<char*>(m.events.data()), wanted) != wanted)
        return refuse(QStringLiteral("elements cannot be read"));
    for (MelodyEvent& e : m.events) e = qFromLittleEndian(e);
    if (m.events.back() != 0) return refuse(QStringLiteral("last element is not the zero end mark"));
    // Every event goes out to the port as it is: only channel messages with
    // a tick the recording clock can reach are played.
    for (size_t i = 0; i + 1 < m.events.size(); ++i) {
        const uint32_t e = static_cast<uint32_t>(m.events[i]);
        if (!isChannelMessage(e))
            return refuse(QStringLiteral("event %1 (0x%2) is not a channel message").arg(i).arg(e, 8, 16, QLatin1Char('0')));
        if (m.events[i] < 0) return refuse(QStringLiteral("event %1 has a tick beyond %2").arg(i).arg(kMaxTick));
    }
    return m;
}

std::optional<Melody> readMelodyFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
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
