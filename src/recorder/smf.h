// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "recorder/melody.h"

namespace MyRec {

// A melody as a Standard MIDI File of type 1: one track for the piano
// channel, one for the drum channel. The program change comes first, the
// tempo is `tempoMs` milliseconds a melody tick (the track's tempo bar), the
// notes carry the melody's velocities, and note-offs stand where the melody
// has them. Each event sits at its own tick × `tempoMs`.
QByteArray smfFromMelody(const Melody& melody, int tempoMs);

// A Standard MIDI File (type 0 or 1) made into a melody for `track` (1 or 2,
// whose channel the piano events take): the notes and program changes of the
// first channel that is not 10 and of channel 10, quantized to the 100 ms
// ticks of a recording. The velocities are those the file's notes have
// (`pianoVel` and `drumVel` when it has none of a kind). A file longer than
// the last tick is cut there, with a line in `notes`; nullopt with the
// reason in `error` for a file that is broken or holds nothing a melody can
// carry.
struct ImportedMelody {
    Melody melody;
    QStringList notes;  // what was left out or cut, one line each
};
std::optional<ImportedMelody> melodyFromSmf(const QByteArray& file, int track, uint8_t pianoVel, uint8_t drumVel,
                                            QString* error = nullptr);

// The largest Standard MIDI File read.
inline constexpr int64_t kMaxSmfSize = 16 * 1024 * 1024;

}  // namespace MyRec
