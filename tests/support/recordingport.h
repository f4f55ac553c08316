// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "midi/midioutport.h"

// A port double that records what reaches it and answers with scripted codes;
// for faults the real synthesizer cannot be made to show.
class RecordingPort final : public MidiOutPort {
public:
    uint32_t open() override;
    uint32_t send(MidiShortMessage message) override;
    uint32_t close() override;

    bool isOpen = false;
    uint32_t openResult = 0;   // answered by the next open
    uint32_t closeResult = 0;  // answered by the next close of an open port
    int opens = 0;
    int closes = 0;
    std::vector<MidiShortMessage> sent;       // messages the port accepted
    std::vector<MidiShortMessage> refused;    // messages sent while closed
};
