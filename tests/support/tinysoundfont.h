// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A SoundFont of the test's own: one preset of one looped sine sample, so
// that what it plays is known to the hertz.
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cmath>

namespace tinysf {

inline void put16(QByteArray& b, int v) {
    char c[2];
    qToLittleEndian<quint16>(quint16(v), c);
    b.append(c, 2);
}
inline void put32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian<quint32>(v, c);
    b.append(c, 4);
}
inline void putName(QByteArray& b, const char* name) {
    QByteArray n(name);
    n.resize(20, '\0');
    b.append(n);
}
inline QByteArray chunk(const char* id, const QByteArray& body) {
    QByteArray c(id, 4);
    put32(c, quint32(body.size()));
    c.append(body);
    if (body.size() % 2) c.append('\0');
    return c;
}
inline QByteArray list(const char* type, const QByteArray& body) { return chunk("LIST", QByteArray(type, 4) + body); }

// The sample is a sine of exactly 441 Hz (100 samples a cycle at 44100 Hz)
// recorded as key `rootKey`: key k plays 441 x 2^((k - rootKey) / 12) Hz.
// The one preset is `program` of bank 0, named `name` inside the file.
inline QByteArray soundFont(const char* name, int program, int rootKey = 57) {
    constexpr int kCycle = 100, kCycles = 44;
    constexpr int kLength = kCycle * kCycles;
    QByteArray info = chunk("ifil", [] {
        QByteArray v;
        put16(v, 2);
        put16(v, 1);
        return v;
    }());
    info += chunk("isng", QByteArray("EMU8000\0", 8));
    info += chunk("INAM", QByteArray(name) + '\0');

    QByteArray samples;
    for (int i = 0; i < kLength; ++i) put16(samples, int(std::lround(16000 * std::sin(2 * M_PI * i / kCycle))));
    for (int i = 0; i < 46; ++i) put16(samples, 0);  // the zeros the format asks after a sample

    QByteArray phdr, pbag, pmod(10, '\0'), pgen, inst, ibag, imod(10, '\0'), igen, shdr;
    putName(phdr, "Sine");
    put16(phdr, program), put16(phdr, 0), put16(phdr, 0), put32(phdr, 0), put32(phdr, 0), put32(phdr, 0);
    putName(phdr, "EOP");
    put16(phdr, 0), put16(phdr, 0), put16(phdr, 1), put32(phdr, 0), put32(phdr, 0), put32(phdr, 0);
    put16(pbag, 0), put16(pbag, 0), put16(pbag, 1), put16(pbag, 0);
    put16(pgen, 41), put16(pgen, 0);  // instrument 0
    put16(pgen, 0), put16(pgen, 0);
    putName(inst, "Sine");
    put16(inst, 0);
    putName(inst, "EOI");
    put16(inst, 1);
    put16(ibag, 0), put16(ibag, 0), put16(ibag, 3), put16(ibag, 0);
    put16(igen, 54), put16(igen, 1);  // loops for as long as the key is held
    put16(igen, 58), put16(igen, rootKey);
    put16(igen, 53), put16(igen, 0);  // sample 0
    put16(igen, 0), put16(igen, 0);
    putName(shdr, "Sine");
    put32(shdr, 0), put32(shdr, kLength), put32(shdr, 0), put32(shdr, kLength), put32(shdr, 44100);
    shdr.append(char(rootKey)), shdr.append('\0'), put16(shdr, 0), put16(shdr, 1);
    putName(shdr, "EOS");
    shdr.append(QByteArray(26, '\0'));

    QByteArray pdta = chunk("phdr", phdr) + chunk("pbag", pbag) + chunk("pmod", pmod) + chunk("pgen", pgen) +
                      chunk("inst", inst) + chunk("ibag", ibag) + chunk("imod", imod) + chunk("igen", igen) +
                      chunk("shdr", shdr);
    const QByteArray body = QByteArray("sfbk") + list("INFO", info) + list("sdta", chunk("smpl", samples)) +
                            list("pdta", pdta);
    return chunk("RIFF", body);
}

// The frequency key `key` plays through soundFont(…, rootKey).
inline double pitchOf(int key, int rootKey = 57) { return 441.0 * std::pow(2.0, (key - rootKey) / 12.0); }

}  // namespace tinysf
