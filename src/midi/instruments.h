// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "base/appstate.h"

// The 128 General MIDI instruments in 16 families of 8, in program order.
struct InstrumentEntry {
    QString instrumentName;
    int16_t program = 0;
};

struct InstrumentFamily {
    QString familyName;
    std::array<InstrumentEntry, 8> instruments;
};

using InstrumentCatalogue = std::array<InstrumentFamily, 16>;

InstrumentCatalogue buildInstrumentCatalogue();

// An instrument's or a family's name as a window shows it, in the user's
// language; the catalogue and the settings keep the English `stored`.
QString shownInstrumentName(const QString& stored);

// The programs whose notes may ring on after release, in this order.
extern const std::array<int16_t, 44> reverbPrograms;

// Recomputes state.reverbOn for `program`: 1 only when the Reverb box is
// checked and the program is one of reverbPrograms. The box is not changed.
void updateReverb(AppState& state, bool reverbBoxChecked, int16_t program);
