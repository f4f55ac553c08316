// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace midiports {

// The MIDI ports other programs and devices offer, over each MIDI system
// RtMidi was built with (ALSA sequencer, JACK), without the program's own.
struct Names {
    QStringList outputs;  // ports the program can play into (a synthesizer's input)
    QStringList inputs;   // ports the program can listen to (a keyboard)
};

// Asks each system now; a system that is missing adds nothing and says
// nothing. Takes a few milliseconds; for the GUI thread (a menu opening).
Names list();

// A port of this program (its client is "Vemo Piano And Drum", or a second
// client of it, which the MIDI system names "Vemo Piano And Drum-01" and so on).
bool isOwnPort(const QString& name);

}  // namespace midiports
