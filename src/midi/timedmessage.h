// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "midi/midioutport.h"

// A short message and when it goes out, in milliseconds from the start of a
// melody's playback.
struct TimedMessage {
    int64_t ms = 0;
    MidiShortMessage message = 0;

    bool operator==(const TimedMessage&) const = default;
};
