// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/midiinrouter.h"

#include <algorithm>

#include "base/midimessage.h"

namespace {

using midi::pack;

// Controller numbers: 64 is the sustain pedal and 1 is modulation, as in the MIDI standard.
constexpr uint8_t kSustain = 64;
constexpr uint8_t kModulation = 1;

}  // namespace

void MidiInRouter::setDrumVolume(int volume) {
    // For example, 200 is stored as 127 and −5 as 0.
    drumVolume_.store(std::clamp(volume, 0, 127), std::memory_order_relaxed);
}

MidiInRouter::Routed MidiInRouter::route(int source, const unsigned char* bytes, size_t size) {
    Routed out;
    // An out-of-range source gives an empty Routed, with count 0 and no event.
    if (source < 0 || source >= kSources) return out;
    // The message without the real-time bytes (clock, active sensing, ...)
    // that may come between any two of its bytes; only its first three count.
    uint8_t message[3] = {};
    size_t length = 0;
    // For example, bytes 0x90 0xF8 0x3C 0x64 become 90 3C 64. Anything after the third kept byte
    // is ignored.
    for (size_t i = 0; i < size && length < 3; ++i) {
        if (bytes[i] < midi::kRealTimeStart) message[length++] = bytes[i];
    }
    if (length == 0) return out;
    const uint8_t status = message[0];
    // A first byte that is a data byte or a system message gives nothing.
    if (!midi::isChannelStatus(status)) return out;
    const uint8_t kind = midi::kind(status);
    const bool drums = midi::channel(status) == midi::kDrumChannel;
    // A note-on needs 3 bytes and a program change needs 2.
    const size_t needed = 1 + static_cast<size_t>(midi::dataBytes(status));
    if (length < needed) return out;
    // A status byte where a data byte belongs: the message was cut short.
    for (size_t i = 1; i < needed; ++i) {
        if (midi::isStatusByte(message[i])) return out;
    }
    const uint8_t data1 = message[1];
    const uint8_t data2 = needed == 3 ? message[2] : 0;
    const Target target = drums ? Drum : Piano;
    switch (kind) {
    case midi::NoteOn:
        // A note-on with velocity 0 counts as a note-off, as MIDI defines it.
        if (data2 == 0) {
            noteOff(source, target, data1, out);
            break;
        }
        noteOn(source, target, data1, out);
        if (drums) {
            const int volume = drumVolume();
            // Velocity is scaled by the drum volume: with data2 100 and volume 64, the result is
            // 100 × 64 / 127 = 50. With data2 1 the result would be 0, and max raises it to 1 so a
            // soft hit still sounds. Volume 0 sends nothing, but the note is still marked held and
            // lit.
            const int velocity = volume == 0 ? 0 : std::max(1, data2 * volume / 127);
            if (velocity > 0) out.synth[out.count++] = pack(midi::NoteOn, kDrumChannel, data1, velocity);
        } else {
            out.synth[out.count++] = pack(midi::NoteOn, kPianoChannel, data1, data2);
        }
        break;
    case midi::NoteOff:
        noteOff(source, target, data1, out);
        break;
    case midi::ControlChange:
        if (drums || (data1 != kSustain && data1 != kModulation)) break;
        if (data1 == kSustain) {
            const bool down = data2 >= 64;
            // sustainers_ counts the sources whose pedal is down. When A and B both press, both
            // downs go out. When A lifts, fetch_sub returns 2 and the lift is dropped; when B
            // lifts, it returns 1 and the lift goes out. A repeated down changes no count but is
            // still sent.
            if (sustain_[source].exchange(down) != down) {
                if (down) {
                    sustainers_.fetch_add(1);
                } else if (sustainers_.fetch_sub(1) != 1) {
                    break;  // another keyboard still holds its pedal down
                }
            }
        }
        out.synth[out.count++] = pack(midi::ControlChange, kPianoChannel, data1, data2);
        break;
    case midi::PitchBend:
    case midi::ChannelPressure:
        // Moved to the piano channel by replacing the channel bits. For channel pressure, data2 is
        // already 0.
        if (!drums) out.synth[out.count++] = midi::packBytes(static_cast<uint8_t>(kind | kPianoChannel), data1, data2);
        break;
    case midi::ProgramChange:
        // A program change goes only to the window as an event, never to the synthesizer.
        if (!drums) out.event = {MidiInEvent::Kind::Program, data1, false};
        break;
    default:
        break;  // polyphonic pressure
    }
    return out;
}

void MidiInRouter::noteOn(int source, Target target, uint8_t note, Routed& out) {
    // exchange makes a repeated note-on from the same source count once in holders_, the number of
    // sources holding the note.
    if (!held_[source][target][note].exchange(true)) holders_[target][note].fetch_add(1);
    out.event = {target == Drum ? MidiInEvent::Kind::DrumNote : MidiInEvent::Kind::PianoNote, note, true};
}

void MidiInRouter::noteOff(int source, Target target, uint8_t note, Routed& out) {
    const bool mine = held_[source][target][note].exchange(false);
    // A note-off for a note this source did not hold (pressed before the
    // port opened) still goes out, unless another source holds the note.
    const bool last = mine ? holders_[target][note].fetch_sub(1) == 1 : holders_[target][note].load() == 0;
    // Another source still holds the note, so no note-off goes out and the key stays lit.
    if (!last) return;
    out.synth[out.count++] = pack(midi::NoteOff, target == Drum ? kDrumChannel : kPianoChannel, note);
    out.event = {target == Drum ? MidiInEvent::Kind::DrumNote : MidiInEvent::Kind::PianoNote, note, false};
}

void MidiInRouter::release(int source, Release& out) {
    for (int target = 0; target < kTargets; ++target) {
        for (int note = 0; note < 128; ++note) {
            if (!held_[source][target][note].load()) continue;
            Routed one;
            noteOff(source, static_cast<Target>(target), static_cast<uint8_t>(note), one);
            // noteOff adds at most one message, so only synth[0] can be filled.
            if (one.count) out.synth.push_back(one.synth[0]);
            if (one.event.kind != MidiInEvent::Kind::None) out.events.push_back(one.event);
        }
    }
}

MidiInRouter::Release MidiInRouter::releaseSource(int source) {
    Release out;
    if (source < 0 || source >= kSources) return out;
    release(source, out);
    // The sustain message goes out only when this source was the last one with its pedal down.
    if (sustain_[source].exchange(false) && sustainers_.fetch_sub(1) == 1)
        out.synth.push_back(pack(midi::ControlChange, kPianoChannel, kSustain));
    return out;
}

MidiInRouter::Release MidiInRouter::releaseAll() {
    Release out;
    for (int source = 0; source < kSources; ++source) {
        release(source, out);
        if (sustain_[source].exchange(false)) sustainers_.fetch_sub(1);
    }
    // Sent even when no pedal was down. After the loop, sustainers_ has been decremented once for
    // each source that held its pedal.
    out.synth.push_back(pack(midi::ControlChange, kPianoChannel, kSustain));
    return out;
}
