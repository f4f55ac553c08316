#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/toolkit/appstate.h"
#include "midi/midioutport.h"
#include "recorder/melody.h"

namespace MyRec {

// The melody engine: one recording at a time into a shared buffer, and two
// players that walk stored melodies. It keeps no timers of its own; the
// clocks call `advanceRecordClock` and `playerStep`.
class Engine {
  public:
    // `send` is the program's sendShortMessage: what the players send goes
    // through it, recorder tap included.
    Engine(AppState& state, std::function<void(MidiShortMessage)> send);

    MelodySlots track1Melodies;
    MelodySlots track2Melodies;
    MelodySlots& trackMelodies(int track) { return track == 1 ? track1Melodies : track2Melodies; }

    // The recording in progress. Its size is its last index + 1; at least one
    // zero element always follows the last event.
    std::vector<MelodyEvent> recordBuffer;
    int32_t recordCount = 0;
    int32_t recordTick = 0;     // 100 ms ticks since the recording started
    uint8_t recordChannel = 2;  // 2 while track 1 records, 4 while track 2 records

    // Per player (0 = track 1, 1 = track 2).
    std::array<int32_t, 2> playPosition{1, 1};
    std::array<int32_t, 2> playTick{0, 0};

    void startRecording();
    // The recorder tap: stores one sent message with the current tick.
    void appendEvent(MidiShortMessage message);
    // One tick of the recording clock. False once the clock has reached the
    // last tick an event can carry; the recording must stop then.
    bool advanceRecordClock();
    // Builds `slot` from the recording, with the velocities as they stand now.
    void finishRecording(Melody& slot);

    // Sends the melody's first event (its program change) and rewinds the player.
    void startPlayback(const Melody& melody, int player);
    // Plays every event whose tick is due by the player's clock, in capture
    // order; after the last event the melody starts again.
    void playerStep(const Melody& melody, int player);

  private:
    AppState& state_;
    std::function<void(MidiShortMessage)> send_;
};

}  // namespace MyRec
