// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "midi/midiinport.h"
#include "midi/midioutport.h"

// What the window shows after a message from a MIDI keyboard or pad kit.
struct MidiInEvent {
    enum class Kind : uint8_t { None, PianoNote, DrumNote, Program };
    Kind kind = Kind::None;
    uint8_t value = 0;  // the note, or the program
    bool held = false;  // notes: true while held, false once released

    bool operator==(const MidiInEvent&) const = default;
};

// Turns messages from the MIDI input into messages for the synthesizer:
//   - notes on any channel but 10 play the piano (channel 0) with their own
//     velocity; a note-on of velocity 0 is a note-off;
//   - notes on channel 10 play the drums (channel 9) with their velocity
//     scaled by the drum volume: v * volume / 127, at least 1 so a soft
//     stroke is still heard; at volume 0 nothing sounds (the pad still lights);
//   - sustain (CC 64), modulation (CC 1), pitch bend and channel pressure on
//     any channel but 10 go to channel 0;
//   - a program change on any channel but 10 is only reported: the caller
//     picks the instrument as the chooser does;
//   - everything else (other controllers, the drum kit's own controllers and
//     program changes, polyphonic pressure, system messages) is dropped.
//
// A note held on two keyboards sounds until both release it: its note-off
// goes to the synthesizer (and the key goes dark) with the last release.
// A keyboard that sends a second note-on for a note it holds plays it again;
// its one note-off releases it.
//
// Safe from any number of threads at once without locks: each input port's
// thread routes its own messages. Two ports that release and press the same
// note at the same instant may reach the synthesizer in either order.
class MidiInRouter {
public:
    static constexpr uint8_t kPianoChannel = 0;
    static constexpr uint8_t kDrumChannel = midi::kDrumChannel;

    struct Routed {
        std::array<MidiShortMessage, 2> synth{};
        uint8_t count = 0;  // how many of `synth` to send, in order
        MidiInEvent event;

        bool operator==(const Routed&) const = default;
    };

    // The drum volume bar, 0..127 (set from the GUI thread at any time).
    void setDrumVolume(int volume);
    int drumVolume() const { return drumVolume_.load(std::memory_order_relaxed); }

    // One message from `source` (0 .. MidiInPort::kMaxSources-1).
    Routed route(int source, const unsigned char* bytes, size_t size);

    struct Release {
        std::vector<MidiShortMessage> synth;
        std::vector<MidiInEvent> events;
    };
    // Everything `source` holds (its port went away): note-offs for the notes
    // no other source holds, and sustain off when it held the pedal and no
    // other source does.
    Release releaseSource(int source);
    // Everything from every source, and sustain off (the power goes OFF).
    Release releaseAll();
    // Whether any source holds `note` on the drums or the piano now.
    bool isHeld(bool drum, uint8_t note) const { return holders_[drum ? Drum : Piano][note & 0x7F].load() > 0; }

private:
    static constexpr int kSources = MidiInPort::kMaxSources;
    enum Target { Piano, Drum, kTargets };

    void noteOn(int source, Target target, uint8_t note, Routed& out);
    void noteOff(int source, Target target, uint8_t note, Routed& out);
    void release(int source, Release& out);

    std::atomic<int> drumVolume_{100};
    std::array<std::array<std::array<std::atomic<bool>, 128>, kTargets>, kSources> held_{};
    std::array<std::array<std::atomic<uint8_t>, 128>, kTargets> holders_{};  // sources holding each note
    std::array<std::atomic<bool>, kSources> sustain_{};
    std::atomic<uint8_t> sustainers_{0};
};
