// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI channel messages: their kinds, and the packed form the ports take and
// the melodies store (status in bits 0-7, data 1 in bits 8-15, data 2 in bits
// 16-23). Every place that builds or reads a message goes through here.
#pragma once

#include <cstdint>

// A packed short message, as every output port takes it.
using MidiShortMessage = uint32_t;

namespace midi {

// The kind of a channel message: the upper half of its status byte.
enum Kind : uint8_t {
    NoteOff = 0x80,
    NoteOn = 0x90,
    KeyPressure = 0xA0,
    ControlChange = 0xB0,
    ProgramChange = 0xC0,
    ChannelPressure = 0xD0,
    PitchBend = 0xE0,
};

// The first byte of a system message; from here on a byte is no channel status.
constexpr uint8_t kSystemStart = 0xF0;
// The first system real-time byte (clock, start, stop, active sensing, reset):
// one byte each, allowed anywhere, even inside another message.
constexpr uint8_t kRealTimeStart = 0xF8;
// The General MIDI percussion channel: channel 10 as musicians count.
constexpr int kDrumChannel = 9;
// Controller 120, "all sound off".
constexpr uint8_t kAllSoundOff = 120;

// True for a status byte (the top bit set), false for a data byte.
constexpr bool isStatusByte(uint32_t byte) { return byte >= NoteOff && byte <= 0xFFu; }
// True for the status byte of a channel message (0x80 to 0xEF).
constexpr bool isChannelStatus(uint32_t byte) { return byte >= NoteOff && byte < kSystemStart; }
// The number of data bytes after a channel status: one for a program change
// and channel pressure, two for the rest.
constexpr int dataBytes(uint32_t status) {
    const uint32_t kind = status & 0xF0u;
    return kind == ProgramChange || kind == ChannelPressure ? 1 : 2;
}

// Packs a status byte and its data bytes; a data byte past 127 keeps its low seven bits.
constexpr MidiShortMessage packBytes(uint8_t status, uint8_t data1 = 0, uint8_t data2 = 0) {
    return status | (static_cast<uint32_t>(data1 & 0x7Fu) << 8) | (static_cast<uint32_t>(data2 & 0x7Fu) << 16);
}
// Packs a message of one kind on a channel (0 to 15).
constexpr MidiShortMessage pack(Kind kind, int channel, int data1, int data2 = 0) {
    return packBytes(static_cast<uint8_t>(kind | (channel & 0x0F)), static_cast<uint8_t>(data1),
                static_cast<uint8_t>(data2));
}

constexpr uint8_t status(uint32_t m) { return static_cast<uint8_t>(m & 0xFFu); }
constexpr uint8_t kind(uint32_t m) { return static_cast<uint8_t>(m & 0xF0u); }
constexpr int channel(uint32_t m) { return static_cast<int>(m & 0x0Fu); }
constexpr int data1(uint32_t m) { return static_cast<int>((m >> 8) & 0x7Fu); }
// The second data byte of a packed message. A melody event keeps its tick
// there instead, and reads its data byte 2 from the melody's velocity.
constexpr int data2(uint32_t m) { return static_cast<int>((m >> 16) & 0x7Fu); }
// A pitch bend's 14-bit value, 8192 at rest.
constexpr int bend(uint32_t m) { return data1(m) | (data2(m) << 7); }

// A note-on that strikes (its velocity above 0).
constexpr bool startsNote(uint32_t m) { return kind(m) == NoteOn && data2(m) != 0; }
// A note-off, or a note-on of velocity 0, which ends the note as well.
constexpr bool endsNote(uint32_t m) { return kind(m) == NoteOff || (kind(m) == NoteOn && data2(m) == 0); }

}  // namespace midi
