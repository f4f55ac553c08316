// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as the settings file. Two round trips must hold:
// every key read and written back leaves the file byte for byte, and a value
// written reads back as written (line breaks as blanks, blanks at its ends
// not read) without changing any other key, again after a second save.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "settings/securefile.h"

namespace {

[[noreturn]] void broken(const char* what, const QString& detail = QString()) {
    std::fprintf(stderr, "fuzz_securefile: %s %s\n", what, qPrintable(detail));
    std::abort();
}

const QString& filePath() {
    static QTemporaryDir dir;
    static const QString path = dir.path() + QStringLiteral("/Vemo.cfg");
    return path;
}

void writeBytes(const QByteArray& bytes) {
    QFile f(filePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        broken("cannot write the test file");
}

QByteArray readBytes() {
    QFile f(filePath());
    if (!f.open(QIODevice::ReadOnly)) broken("cannot read the test file");
    return f.readAll();
}

bool blank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimBlanks(QByteArray b) {
    while (!b.isEmpty() && blank(b.front())) b.remove(0, 1);
    while (!b.isEmpty() && blank(b.back())) b.chop(1);
    return b;
}

// Names that survive text decoding unchanged, so they find their own line.
bool plainName(const QByteArray& name) {
    return !name.isEmpty() && QString::fromUtf8(name).toUtf8() == name;
}

// The (section, key) pairs of the file as a profile reader sees them, the
// first few only.
QList<std::pair<QString, QString>> keysOf(const QByteArray& bytes) {
    QList<std::pair<QString, QString>> keys;
    QByteArray section;
    bool inSection = false;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        const QByteArray text = trimBlanks(line);
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            section = trimBlanks(text.mid(1, close < 0 ? -1 : close - 1));
            inSection = true;
            continue;
        }
        if (!inSection || text.isEmpty() || text[0] == ';' || text[0] == '#') continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) continue;
        const QByteArray key = trimBlanks(line.left(eq));
        if (plainName(section) && plainName(key)) keys.append({QString::fromUtf8(section), QString::fromUtf8(key)});
        if (keys.size() >= 8) break;
    }
    return keys;
}

const QString kMissing = QStringLiteral("\x01missing");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<std::pair<QString, QString>> keys = keysOf(bytes);

    // 1. Read and written back: the same bytes.
    writeBytes(bytes);
    {
        SecureFile file(filePath());
        // A key of a second section of the same name is not the reader's: only
        // the keys it finds are written back.
        for (const auto& [section, key] : keys)
            if (file.hasKey(section, key)) file.writeString(section, key, file.readString(section, key, kMissing));
        if (!file.save()) broken("save failed");
    }
    if (readBytes() != bytes) broken("a value read and written back changed the file");

    // 2. A value taken from the input, written twice in two runs.
    const QString value = QString::fromUtf8(bytes.left(48));
    QByteArray expectedBytes = value.toUtf8();
    expectedBytes.replace('\r', ' ');
    expectedBytes.replace('\n', ' ');
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString expected = decode(trimBlanks(expectedBytes));
    QList<QString> others;
    {
        const SecureFile before(filePath());
        for (const auto& [section, key] : keys) others.append(before.readString(section, key, kMissing));
    }
    QByteArray afterFirst;
    for (int run = 0; run < 2; ++run) {
        {
            SecureFile file(filePath());
            file.writeString(QStringLiteral("Fz"), QStringLiteral("Value"), value);
            if (!file.save()) broken("save failed");
        }
        const SecureFile again(filePath());
        const QString got = again.readString(QStringLiteral("Fz"), QStringLiteral("Value"), kMissing);
        if (got != expected) broken("a written value reads back otherwise:", got + QStringLiteral(" / ") + expected);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const auto& [section, key] = keys[i];
            if (section.compare(QStringLiteral("Fz"), Qt::CaseInsensitive) == 0 &&
                key.compare(QStringLiteral("Value"), Qt::CaseInsensitive) == 0)
                continue;
            if (again.readString(section, key, kMissing) != others[i]) broken("another key changed:", key);
        }
        if (run == 0) afterFirst = readBytes();
        else if (readBytes() != afterFirst) broken("saving the same value again changed the file");
    }
    return 0;
}
