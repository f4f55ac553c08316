// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Word helpers for the packed 32-bit values of the melody engine.
namespace MathHelper {

// Bits 16-31 of a signed 32-bit value as a signed 16-bit number: the tick of
// a melody event.
constexpr int16_t highWord(int32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16));
}

}  // namespace MathHelper
