// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The melody reader as it was before it read in one pass (commit 3471ca0),
// kept only here so that the benchmark can run both side by side: it sizes
// the events (filling them with zeros), reads the file over them, converts
// them and then checks them in passes of their own.
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <optional>

#include "recorder/melody.h"
#include "recorder/melodyfile.h"

namespace before {

inline std::optional<MyRec::Melody> readMelody(QIODevice& device) {
    using namespace MyRec;
    constexpr qint64 kHeaderSize = 46;
    char header[kHeaderSize];
    if (device.read(header, kHeaderSize) != kHeaderSize) return std::nullopt;
    Melody m;
    std::copy(header, header + 4, m.signature.begin());
    std::copy(header + 4, header + 34, m.title.begin());
    m.pianoVel = static_cast<uint8_t>(header[34]);
    m.drumVel = static_cast<uint8_t>(header[35]);
    const uint16_t dimensions = qFromLittleEndian<uint16_t>(header + 36);
    const int32_t count = qFromLittleEndian<int32_t>(header + 38);
    const int32_t lowerBound = qFromLittleEndian<int32_t>(header + 42);
    if (dimensions != 1 || lowerBound != 0) return std::nullopt;
    if (count < 2 || count > kMaxEvents + 1) return std::nullopt;
    if (m.pianoVel > 127 || m.drumVel > 127) return std::nullopt;
    const qint64 wanted = 4 * static_cast<qint64>(count);
    const qint64 available = device.isSequential() ? device.bytesAvailable() : device.size() - device.pos();
    if (available < wanted) return std::nullopt;

    m.events.resize(static_cast<size_t>(count));
    if (device.read(reinterpret_cast<char*>(m.events.data()), wanted) != wanted) return std::nullopt;
    for (MelodyEvent& e : m.events) e = qFromLittleEndian(e);
    if (m.events.back() != 0) return std::nullopt;
    for (size_t i = 0; i + 1 < m.events.size(); ++i) {
        const uint32_t e = static_cast<uint32_t>(m.events[i]);
        if (!isChannelMessage(e)) return std::nullopt;
        if (m.events[i] < 0) return std::nullopt;
    }
    return m;
}

inline std::optional<MyRec::Melody> readMelodyFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    if (file.size() > MyRec::kMaxFileSize) return std::nullopt;
    return readMelody(file);
}

}  // namespace before
