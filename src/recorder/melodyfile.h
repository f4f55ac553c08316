// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

#include "recorder/melody.h"

class QIODevice;

namespace MyRec {

class Engine;

// The file of a slot: "AutoRec" + slot for track 1, "AutoRec2" + slot for
// track 2, no extension, in the folder that holds "Vemo.cfg".
QString melodyFilePath(const QString& programFolder, int track, int slot);

// The file image of a melody: signature, title, the two velocities, the
// array header (1 dimension, n elements, lower bound 0) and the n events,
// little-endian, 46 + 4 × n bytes.
QByteArray melodyFileBytes(const Melody& melody);

// Replaces the file with the melody's image, atomically: a failed write (a
// full disk, say) leaves the old file as it was. False (with the reason in `error`) when the
// file could not be written.
bool writeMelodyFile(const QString& path, const Melody& melody, QString* error = nullptr);

// Reads one melody from the start of `device`. Bytes after the last element
// are ignored. Refuses (nullopt, reason in `error`) a record shorter than its
// header, one whose array header is not one dimension from 0 with at least
// the event and the end mark, one that counts more than kMaxEvents events,
// one that holds fewer elements than its count says, one whose last element
// is not the zero end mark, one with a velocity above 127, and one with an
// event that is not a channel message (a channel status byte and a data
// byte after it) or whose tick lies beyond the last one. Never allocates more
// than the device holds. readMelodyFile also refuses, unread, a file larger
// than kMaxFileSize.
// True for a channel status byte followed by a data byte.
bool isChannelMessage(uint32_t message);

std::optional<Melody> readMelody(QIODevice& device, QString* error = nullptr);
std::optional<Melody> readMelodyFile(const QString& path, QString* error = nullptr);

// Fills both tracks' slots from the files that exist in `programFolder`. A
// slot whose file is missing or broken stays as it is (empty at start-up);
// each broken file is named in one line on standard error. Returns how many
// slots were filled.
int loadStoredMelodies(const QString& programFolder, MelodySlots& track1Melodies,
                       MelodySlots& track2Melodies);

}  // namespace MyRec
