// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

#include "midi/midioutport.h"

class RtMidiOut;

// An external MIDI output port (ALSA sequencer or JACK) chosen by name: the
// first port whose name contains `portName`, ignoring case, looking in each
// MIDI system RtMidi was built with.
class RtMidiPort final : public MidiOutPort {
public:
    explicit RtMidiPort(QString portName);
    ~RtMidiPort() override;

    uint32_t open() override;
    uint32_t send(MidiShortMessage message) override;
    uint32_t close() override;
    QString errorText() const override { return error_; }

private:
    QString portName_;
    QString error_;
    std::unique_ptr<RtMidiOut> out_;
};
