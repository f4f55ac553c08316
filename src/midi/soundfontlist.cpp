// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/soundfontlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>
#include <algorithm>

namespace {

// The name sits in the INFO list at the file's start; nothing beyond this is read.
constexpr qint64 kHeadBytes = 64 * 1024;
constexpr quint32 kNameLimit = 256;  // the format's own limit for INAM

quint32 le32(const char* p) { return qFromLittleEndian<quint32>(p); }

// The INAM text of the file's INFO list; empty when it has none. False when
// the file does not start as a SoundFont.
bool readHead(QFile& file, QString& name) {
    // Reads at most kHeadBytes; a shorter file yields fewer bytes, and every later check is
    // bounded by what was actually read.
    const QByteArray head = file.read(kHeadBytes);
    // A RIFF file starts with "RIFF", a four-byte size, then its form type at offset 8, so fewer
    // than 12 bytes can never pass.
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "sfbk") return false;
    qint64 at = 12;
    // Each top-level chunk is a four-letter id, a four-byte little-endian size, then data. A LIST
    // also needs its four-letter type, hence the 12 bytes.
    while (at + 12 <= head.size()) {
        const char* chunk = head.constData() + at;
        const quint32 size = le32(chunk + 4);
        if (QByteArray(chunk, 4) == "LIST" && QByteArray(chunk + 8, 4) == "INFO") {
            // The list's end is clipped to the bytes read, so a size that runs past the head stops
            // the inner walk at the buffer's end.
            const qint64 end = std::min<qint64>(head.size(), at + 8 + qint64(size));
            qint64 sub = at + 12;
            while (sub + 8 <= end) {
                const char* s = head.constData() + sub;
                const quint32 subSize = le32(s + 4);
                if (QByteArray(s, 4) == "INAM") {
                    // The name is the smallest of its declared size, kNameLimit and the bytes left
                    // in the list. The max with zero below guards against a negative count.
                    const qint64 avail = std::min<qint64>({qint64(subSize), qint64(kNameLimit), end - sub - 8});
                    QByteArray text(s + 8, int(std::max<qint64>(avail, 0)));
                    const int nul = text.indexOf('\0');
                    if (nul >= 0) text.truncate(nul);
                    // Stored as ASCII; anything else is shown as Latin-1, and
                    // control characters as blanks.
                    QString n = QString::fromLatin1(text);
                    for (QChar& c : n) {
                        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
                    }
                    name = n.simplified();
                    return true;
                }
                // Chunks are padded to an even length. For example, an INAM of size 5 advances 8 +
                // 5 + 1 = 14 bytes.
                sub += 8 + qint64(subSize) + (subSize & 1);
            }
            // An INFO list without INAM still marks a SoundFont, just one with an empty name.
            return true;
        }
        at += 8 + qint64(size) + (size & 1);
    }
    // No INFO list within the head still counts as a SoundFont, so the file name stands in for its
    // name.
    return true;
}

}  // namespace

bool hasSoundFontSuffix(const QString& path) {
    return path.endsWith(QLatin1String(".sf2"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".sf3"), Qt::CaseInsensitive);
}

QStringList soundFontFolders() {
    QStringList folders = {QStringLiteral("/usr/share/sounds/sf2"), QStringLiteral("/usr/share/sounds/sf3"),
                           QStringLiteral("/usr/share/soundfonts")};
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
    if (home.isEmpty() || !QDir::isAbsolutePath(home)) home = QDir::homePath() + QStringLiteral("/.local/share");
    folders << home + QStringLiteral("/soundfonts");
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& d : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(d)) folders << QDir::cleanPath(d) + QStringLiteral("/soundfonts");
    }
    // The first occurrence is kept, so "/usr/share" in XDG_DATA_DIRS does not repeat
    // "/usr/share/soundfonts" from the system list.
    folders.removeDuplicates();
    return folders;
}

SoundFontEntry describeSoundFont(const QString& path) {
    SoundFontEntry entry;
    const QFileInfo info(path);
    // This is empty for a missing file or a broken link.
    const QString real = info.canonicalFilePath();
    if (real.isEmpty()) return entry;
    const QFileInfo target(real);
    if (!target.isFile()) return entry;  // no FIFO or device is opened
    QFile file(real);
    if (!file.open(QIODevice::ReadOnly)) return entry;
    QString name;
    if (!readHead(file, name)) return entry;
    entry.path = real;
    entry.fileName = target.fileName();
    // For example, "FluidR3_GM.sf2" falls back to "FluidR3_GM".
    entry.name = name.isEmpty() ? target.completeBaseName() : name;
    entry.bytes = target.size();
    return entry;
}

std::vector<SoundFontEntry> findSoundFonts(const QStringList& folders) {
    std::vector<SoundFontEntry> found;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& f : files) {
            if (!hasSoundFontSuffix(f.fileName())) continue;
            const QString real = f.canonicalFilePath();
            // Keyed on the resolved path, so a link in a later folder to a file already listed is
            // skipped.
            if (real.isEmpty() || seen.contains(real)) continue;
            seen.insert(real);
            SoundFontEntry entry = describeSoundFont(real);
            if (!entry.path.isEmpty()) found.push_back(std::move(entry));
        }
    }
    return found;
}

QString soundFontLabel(const SoundFontEntry& entry) {
    const double mb = double(entry.bytes) / (1024.0 * 1024.0);
    // Sizes below 1 MB round up to whole KB, with at least 1. For example, 1500 bytes gives (1500
    // + 1023) / 1024 = 2 KB, and an empty file gives 1 KB.
    const QString size = mb >= 1.0 ? QStringLiteral("%1 MB").arg(mb, 0, 'f', 1)
                                   : QStringLiteral("%1 KB").arg(std::max<qint64>(1, (entry.bytes + 1023) / 1024));
    return QStringLiteral("%1 (%2, %3)").arg(entry.name, entry.fileName, size);
}
