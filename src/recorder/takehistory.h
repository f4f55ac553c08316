// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

#include "recorder/melody.h"

namespace MyRec {

// One step back for the slot that changed last. Before a take or an import
// replaces a slot's melody, the melody it held goes into a file of its own
// beside the slot's file ("AutoRec1.prev"). Undo puts it back and keeps the
// newer melody in "AutoRec1.next", which redo returns (and so turns it back
// into a ".prev"). The files are melody files, written and read as the slot's
// own; a slot that held nothing is kept as a record whose signature is blank,
// and putting it back empties the slot and removes its file.
//
// Which slot changed last is the one whose ".prev" or ".next" file is newest.

QString previousMelodyPath(const QString& folder, int track, int slot);
QString newerMelodyPath(const QString& folder, int track, int slot);

// Where undo and redo stand: the slot that changed last (track 0: none) and
// whether it has an older melody to put back or a newer one to return.
struct TakeHistory {
    int track = 0;
    int slot = 0;
    bool canUndo = false;
    bool canRedo = false;
    bool operator==(const TakeHistory&) const = default;
};

// Keeps `held`, what the slot holds before a take or an import replaces it,
// as its previous melody; a newer melody kept for redo goes. False, with the
// reason, when it cannot be written: then neither file is left behind, so
// that no older melody passes for this one.
bool keepPreviousMelody(const QString& folder, int track, int slot, const Melody& held, QString* why = nullptr);

// What the slot's file holds now, for keepPreviousMelody: an empty melody
// when there is no file or it cannot be read (the slot loads empty then).
Melody heldInSlotFile(const QString& folder, int track, int slot);

// The slot that changed last, found from the files in `folder`. Its kept
// melodies are read: one that is not a regular file, is torn or is hostile
// (the melody file's reader refuses it) is not offered, and is named with
// the reason in one line on standard error; the file stays where it is.
TakeHistory findTakeHistory(const QString& folder);

// Undo (`back` true) or redo on a slot whose file holds `held` now: reads the
// kept melody (".prev" or ".next"), keeps `held` as the other one, makes the
// kept melody the slot's file and removes the file it came from. Returns what
// the slot holds now (an empty melody where it held none). Nothing, with the
// reason, when the kept melody is refused or a file cannot be written; then
// the slot's file is as it was.
std::optional<Melody> stepTakeHistory(const QString& folder, int track, int slot, bool back, const Melody& held,
                                      QString* why = nullptr);

}  // namespace MyRec
