// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "recorder/melody.h"

namespace MyRec {

// The file ticks of an exported melody: a quarter note lasts five melody
// ticks (120 beats a minute at the recorded speed, tempo 100) and is divided
// into 120 file ticks, so one melody tick is 24 file ticks.
inline constexpr int kSmfDivision = 120;
inline constexpr uint32_t kMelodyTicksPerQuarter = 5;
inline constexpr uint32_t kSmfTicksPerMelodyTick = kSmfDivision / kMelodyTicksPerQuarter;
// The slowest tempo a file can state: a quarter note of 5 × 3355 ms fits
// the 24-bit tempo of a MIDI file. Tempos outside 1..kMaxSmfTempoMs are
// taken as the nearest one inside.
inline constexpr int kMaxSmfTempoMs = 3355;

// A melody as a Standard MIDI File of type 1: track 1 ("Piano") holds the
// tempo, so that one melody tick lasts `tempoMs` milliseconds (the track's
// tempo bar), the melody's first event (its program change) at the start and
// every other event off the drum channel; track 2 ("Drums") the events of
// channel 10. The messages are those the player sends: status and first data
// byte as stored, the melody's `pianoVel` or `drumVel` as the second, so
// note-offs stand only where the melody has them. Each event sits at its own
// tick × `tempoMs` (events stamped with tick 0 at the start); both tracks end
// with the last event. Empty for a slot without a recording.
QByteArray smfFromMelody(const Melody& melody, int tempoMs);

// A Standard MIDI File (type 0 or 1, a division in ticks a quarter note with
// its tempo map, or a SMPTE division) made into a melody for `track` (1 or 2,
// whose channel 2 or 4 the piano events take): the notes and program changes
// of the piano part, the first channel other than 10 to strike a note (the
// first to change its program in a file without such notes), and of the
// drum channel 10 (channel index 9), in time order, quantized to the
// nearest 100 ms tick of a recording, velocities dropped. Element 0 is the
// program change the piano part starts with (program 0, Acoustic Grand
// Piano, when it changes none before its first note). `pianoVel` and
// `drumVel` are the rounded mean velocities of the file's notes of each kind,
// the given ones when it has none of a kind. Notes of other channels and
// other messages are left out, and a file longer than kMaxTick or with more
// than kMaxEvents events is cut, each with a line in `notes`. nullopt, with
// the reason in `error`, for a file that is broken (the byte where it is
// given for a track) or holds no note or program change a melody can carry.
// Reads every byte of the file and allocates no more than its events need.
struct ImportedMelody {
    Melody melody;
    QStringList notes;  // what was left out or cut, one line each
};
std::optional<ImportedMelody> melodyFromSmf(const QByteArray& file, int track, uint8_t pianoVel,
                                            uint8_t drumVel, QString* error = nullptr);

// The largest Standard MIDI File read.
inline constexpr int64_t kMaxSmfSize = 16 * 1024 * 1024;

}  // namespace MyRec
