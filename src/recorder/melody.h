// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace MyRec {

// One recorded message: status byte in bits 0-7 (channel moved to the
// recording track's), first data byte in bits 8-15, tick in bits 16-31.
using MelodyEvent = int32_t;

// What a filled slot carries in its signature, and the fixed title text.
inline constexpr std::string_view kSignature = "RRRR";
inline constexpr std::string_view kTitle = " _PALVORINWORKS_ Vemo Studio V";  // cut to 30 characters
static_assert(kTitle.size() == 30);

// The last tick that fits an event: 3276.7 s of recording.
inline constexpr int32_t kMaxTick = 32767;

// The most events one recording holds; the recorder stops a recording that
// reaches it, as it stops one that reaches the last tick. That is 32 events in
// every 100 ms tick for the whole 54 minutes: hands on 37 keys and 16 pads
// make a few per tick, and even a track that records the other one's
// playback at the fastest tempo (100 player ticks per recording tick) stays
// far below it over any real length. It keeps a slot at 4 MB, so ten slots
// never take more than 40 MB, and a file that claims more events was not made
// by this program.
inline constexpr int32_t kMaxEvents = 1 << 20;
// The longest melody file: the header, kMaxEvents events and the end mark.
// A shorter melody written over a longer one by an old version leaves bytes
// behind its end mark, but never more than this.
inline constexpr int64_t kMaxFileSize = 46 + 4 * (int64_t{kMaxEvents} + 1);

// The most events one step of a player sends. 37 keys and 16 pads struck and
// released in one tick make 106; events beyond this wait for the next steps,
// so no melody can hold the window for long, however many events share a tick.
inline constexpr int kMaxEventsPerStep = 128;

// A recorded melody. `events` holds the events in capture order followed by
// a zero end mark, so its last index is the number of events. Element 0 of a
// melody made here is the program change sent when the recording started.
struct Melody {
    std::array<char, 4> signature{};
    std::array<char, 30> title{};
    uint8_t pianoVel = 0;  // velocity of every note off the drum channel
    uint8_t drumVel = 0;   // velocity of drum-channel notes
    std::vector<MelodyEvent> events;

    // True when a recording has been stored in the slot.
    bool hasRecording() const { return std::string_view(signature.data(), signature.size()) == kSignature; }
    // The number of events before the end mark.
    int eventCount() const { return events.empty() ? 0 : static_cast<int>(events.size()) - 1; }

    bool operator==(const Melody&) const = default;
};

// Five slots per track, shown as "Mel 1" .. "Mel 5".
inline constexpr int kSlotCount = 5;
using MelodySlots = std::array<Melody, kSlotCount>;

}  // namespace MyRec
