// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/appstate.h"
#include "midi/midioutport.h"
#include "recorder/melody.h"

namespace MyRec {

// The melody engine: one recording at a time into a shared buffer, and two
// players that walk stored melodies. It keeps no timers of its own; the
// clocks call `advanceRecordClock` and `playerStep`.
class Engine {
  public:
    // `send` is the program's sendShortMessage: what the players send goes
    // through it, recorder tap included. It answers false when the port
    // refused the message; a send that answers nothing always succeeds.
    template <class Send>
    Engine(const AppState& state, Send send) : state_(state) {
        if constexpr (std::is_void_v<std::invoke_result_t<Send&, MidiShortMessage>>) {
            send_ = [send = std::move(send)](MidiShortMessage m) mutable {
                send(m);
                return true;
            };
        } else {
            send_ = std::move(send);
        }
    }

    MelodySlots track1Melodies;
    MelodySlots track2Melodies;
    MelodySlots& trackMelodies(int track) { return track == 1 ? track1Melodies : track2Melodies; }

    // The recording in progress. Its size is its last index + 1; at least one
    // zero element always follows the last event. Empty once a recording has
    // been moved into its slot.
    std::vector<MelodyEvent> recordBuffer;
    int32_t recordCount = 0;
    int32_t recordTick = 0;     // 100 ms ticks since the recording started
    uint8_t recordChannel = 2;  // 2 while track 1 records, 4 while track 2 records

    // Per player (0 = track 1, 1 = track 2).
    std::array<int32_t, 2> playPosition{1, 1};
    std::array<int32_t, 2> playTick{0, 0};

    void startRecording();
    // The recorder tap: stores one sent message with the current tick. A
    // recording that holds kMaxEvents events takes no more.
    void appendEvent(MidiShortMessage message);
    // The recording holds all the events it can; it must stop.
    bool recordingFull() const { return recordCount >= kMaxEvents; }
    // One tick of the recording clock. False once the clock has reached the
    // last tick an event can carry; the recording must stop then.
    bool advanceRecordClock();
    // Builds `slot` from the recording, with the velocities as they stand now.
    // The recorded events move into the slot, which holds no more than
    // kMaxSpareEvents unused elements after it; `recordBuffer` is left empty.
    void finishRecording(Melody& slot);
    static constexpr int32_t kMaxSpareEvents = 1000;

    // Sends the melody's first event (its program change) and rewinds the
    // player. False when the port refused it.
    bool startPlayback(const Melody& melody, int player);
    // Plays the events whose tick is due by the player's clock, in capture
    // order, at most kMaxEventsPerStep of them (the rest go out with the next
    // steps); after the last event the melody starts again. False, at once,
    // when the port refuses an event.
    bool playerStep(const Melody& melody, int player);

  private:
    const AppState& state_;
    std::function<bool(MidiShortMessage)> send_;
};

}  // namespace MyRec
