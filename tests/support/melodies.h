// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "recorder/melody.h"

// Melodies written out by hand, as the recorder would have stored them.
namespace testmelody {

// One stored event: status, first data byte and tick.
constexpr MyRec::MelodyEvent ev(uint32_t status, uint32_t data1, uint32_t tick) {
    return static_cast<MyRec::MelodyEvent>(status + data1 * 256u + tick * 65536u);
}

// A slot holding a recording of `events`, with its signature, title,
// velocities and the end mark.
inline MyRec::Melody melodyOf(std::vector<MyRec::MelodyEvent> events, uint8_t pianoVel = 100,
                              uint8_t drumVel = 90) {
    MyRec::Melody m;
    std::copy(MyRec::kSignature.begin(), MyRec::kSignature.end(), m.signature.begin());
    std::copy(MyRec::kTitle.begin(), MyRec::kTitle.end(), m.title.begin());
    m.pianoVel = pianoVel;
    m.drumVel = drumVel;
    m.events = std::move(events);
    m.events.push_back(0);
    return m;
}

}  // namespace testmelody
