// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/takehistory.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "base/midimessage.h"
#include "recorder/melodyfile.h"

namespace MyRec {

namespace {

// A slot that held nothing, as a melody file: a blank signature, so that it
// never passes for a recording, and the smallest array the reader takes.
Melody blankRecord() {
    // Everything but the title keeps Melody's defaults; the events are a bare program change and
    // 0.
    Melody m;
    std::copy(kTitle.begin(), kTitle.end(), m.title.begin());
    m.events = {midi::ProgramChange, 0};
    return m;
}

// A dangling symbolic link counts as present because exists() follows links, so the link itself
// gets removed. A missing path counts as success.
bool removeIfThere(const QString& path, QString* why) {
    QFile f(path);
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) return true;
    if (f.remove()) return true;
    if (why) *why = QStringLiteral("cannot remove %1: %2").arg(path, f.errorString());
    return false;
}

// A melody without a recording is stored as blankRecord, so the kept file still reads back while
// saying there is no recording.
bool writeKept(const QString& path, const Melody& melody, QString* why) {
    return writeMelodyFile(path, melody.hasRecording() ? melody : blankRecord(), why);
}

// The kept melody at `path`, or nothing with the reason: only a regular file
// is read, never a pipe or a device that could hold the reader up.
std::optional<Melody> readKept(const QString& path, QString* why) {
    // isFile() follows symbolic links, so a link to a regular file is read.
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (why) *why = QStringLiteral("it is not a regular file");
        return std::nullopt;
    }
    return readMelodyFile(path, why);
}

}  // namespace

QString previousMelodyPath(const QString& folder, int track, int slot) {
    return melodyFilePath(folder, track, slot) + QStringLiteral(".prev");
}

QString newerMelodyPath(const QString& folder, int track, int slot) {
    return melodyFilePath(folder, track, slot) + QStringLiteral(".next");
}

// A new previous take makes the redo file stale, so that file goes first; the && skips the write
// when that removal fails. On any failure the previous file is removed too, so no half-written or
// stale undo is offered.
bool keepPreviousMelody(const QString& folder, int track, int slot, const Melody& held, QString* why) {
    const QString prev = previousMelodyPath(folder, track, slot);
    QString problem;
    bool ok = removeIfThere(newerMelodyPath(folder, track, slot), &problem) && writeKept(prev, held, &problem);
    if (!ok) {
        removeIfThere(prev, nullptr);
        if (why) *why = problem;
    }
    return ok;
}

// Returns an empty Melody when the slot file is missing, is not a regular file, or fails to read.
Melody heldInSlotFile(const QString& folder, int track, int slot) {
    const QString path = melodyFilePath(folder, track, slot);
    if (!QFileInfo(path).isFile()) return {};
    return readMelodyFile(path).value_or(Melody{});
}

// Finds the track and slot whose previous or newer file was modified last across both tracks and
// all slots; on equal times the first one found stays.
TakeHistory findTakeHistory(const QString& folder) {
    TakeHistory found;
    QDateTime newest;
    for (int track = 1; track <= 2; ++track) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            for (const QString& path : {previousMelodyPath(folder, track, slot), newerMelodyPath(folder, track, slot)}) {
                const QFileInfo info(path);
                if (!info.exists() && !info.isSymLink()) continue;
                // A dangling link gets time 0, so it ranks oldest but still counts.
                const QDateTime at = info.isSymLink() && !info.exists()
                                         ? QDateTime::fromMSecsSinceEpoch(0)
                                         : info.fileTime(QFileDevice::FileModificationTime);
                if (found.track == 0 || at > newest) {
                    found.track = track;
                    found.slot = slot;
                    newest = at;
                }
            }
        }
    }
    if (found.track == 0) return found;
    // Offered only when it can be read back whole.
    const auto usable = [](const QString& path) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink()) return false;
        QString why;
        if (readKept(path, &why)) return true;
        std::fprintf(stderr, "vemo-piano: the kept melody %s is not used: %s\n", qPrintable(path), qPrintable(why));
        return false;
    };
    // The slot is chosen by time alone; each direction is then offered only if its own file reads
    // back.
    found.canUndo = usable(previousMelodyPath(folder, found.track, found.slot));
    found.canRedo = usable(newerMelodyPath(folder, found.track, found.slot));
    return found;
}

std::optional<Melody> stepTakeHistory(const QString& folder, int track, int slot, bool back, const Melody& held,
                                      QString* why) {
    const QString from = back ? previousMelodyPath(folder, track, slot) : newerMelodyPath(folder, track, slot);
    const QString other = back ? newerMelodyPath(folder, track, slot) : previousMelodyPath(folder, track, slot);
    const QString slotFile = melodyFilePath(folder, track, slot);
    QString problem;
    std::optional<Melody> kept = readKept(from, &problem);
    if (!kept) {
        if (why) *why = QStringLiteral("the kept melody %1 is not used: %2").arg(from, problem);
        return std::nullopt;
    }
    // The held melody goes to the opposite file first, so the step can be taken back.
    if (!writeKept(other, held, &problem)) {
        if (why) *why = problem;
        return std::nullopt;
    }
    // A kept melody without a recording empties the slot by removing its file.
    const bool replaced = kept->hasRecording() ? writeMelodyFile(slotFile, *kept, &problem)
                                               : removeIfThere(slotFile, &problem);
    if (!replaced) {
        // Undoes the write above; `from` is still in place, so the same step can be tried again.
        removeIfThere(other, nullptr);
        if (why) *why = problem;
        return std::nullopt;
    }
    // Gone once it is the slot's: the other file now says which way the next step goes.
    removeIfThere(from, nullptr);
    // Returns an empty Melody when the slot was emptied, rather than the blank record read from
    // the file.
    if (!kept->hasRecording()) return Melody{};
    return kept;
}

}  // namespace MyRec
