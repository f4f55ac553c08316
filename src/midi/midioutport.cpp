// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/midioutport.h"

#include "midi/fluidsynthport.h"
#include "midi/rtmidiport.h"

std::unique_ptr<MidiOutPort> makeMidiOutPort(const MidiOutChoice& choice) {
    // A name of only spaces counts as empty and picks the embedded synthesizer, which gets the
    // trimmed SoundFont and the other choices as they are.
    if (choice.portName.trimmed().isEmpty()) {
        return std::make_unique<FluidSynthPort>(choice.soundFont.trimmed(), choice.gain, choice.periodSize,
                                                choice.periods);
    }
    // Any other name becomes an external port, passed trimmed, so spaces around it do not matter.
    return std::make_unique<RtMidiPort>(choice.portName.trimmed());
}
