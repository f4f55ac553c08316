// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Melodies and MIDI files, made by hand, for the tests of export, import and
// rendering.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <initializer_list>
#include <set>
#include <tuple>

#include "recorder/melody.h"
#include "support/melodies.h"

namespace testfiles {

inline constexpr auto event = testmelody::ev;

// A recorded melody as the recorder stores it, with these tests' velocities.
inline MyRec::Melody melody(std::initializer_list<MyRec::MelodyEvent> events, uint8_t pianoVel = 90,
                            uint8_t drumVel = 70) {
    return testmelody::melodyOf(events, pianoVel, drumVel);
}

// Track 1: Acoustic Grand Piano, middle C struck at 0.3 s and released at
// 0.6 s, a snare at 0.4 s.
inline MyRec::Melody shortMelody() {
    return melody({event(0xC2, 0, 0), event(0x92, 60, 3), event(0x99, 38, 4), event(0x82, 60, 6)});
}

// Status, first data byte and tick of each event before the end mark.
using Triple = std::tuple<int, int, int>;
inline std::set<Triple> triples(const MyRec::Melody& m) {
    std::set<Triple> out;
    for (int i = 0; i < m.eventCount(); ++i) {
        const uint32_t e = static_cast<uint32_t>(m.events[i]);
        out.insert(
            {static_cast<int>(e & 0xFF), static_cast<int>((e >> 8) & 0xFF), static_cast<int>(e >> 16)});
    }
    return out;
}

// A Standard MIDI File of type 1 written byte by byte: 100 ticks a quarter
// note at 100,000 µs a quarter, so a tick is 1 ms. The piano (channel 1)
// plays program 5, E4 from 200 ms to 500 ms at velocity 80; the drums
// (channel 10) strike a bass drum at 200 ms, velocity 100, released at 300 ms.
// With `thirdChannel`, channel 3 plays C4 at 200 ms as well, which a melody
// cannot carry.
inline QByteArray handMadeSmf(bool thirdChannel = false) {
    const QByteArray conductor = QByteArray::fromHex(
        "00FF5103"
        "0186A0"
        "00FF2F00");
    const QByteArray piano = QByteArray::fromHex(
        "00C005"
        "8148"
        "904050"
        "822C"
        "804040"
        "00FF2F00");
    const QByteArray drums = QByteArray::fromHex(
        "8148"
        "992464"
        "64"
        "892400"
        "00FF2F00");
    auto chunk = [](const QByteArray& body) {
        QByteArray c("MTrk");
        const quint32 n = static_cast<quint32>(body.size());
        c.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
        return c + body;
    };
    QByteArray file = QByteArray::fromHex(
                          "4D546864"
                          "00000006"
                          "0001") +
                      QByteArray::fromHex(thirdChannel ? "0004" : "0003") + QByteArray::fromHex("0064") +
                      chunk(conductor) + chunk(piano) + chunk(drums);
    if (thirdChannel)
        file +=
            chunk(QByteArray::fromHex("8148"
                                      "923C50"
                                      "64"
                                      "823C00"
                                      "00FF2F00"));
    return file;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace testfiles
