// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/myrec.h"

#include <algorithm>
#include <utility>

#include "recorder/mathhelper.h"

namespace MyRec {

namespace {

constexpr int32_t kBufferStep = 1000;  // events added each time the buffer runs full

bool isDrumChannel(uint32_t message) {
    return (message & 9u) == 9u;
}

}  // namespace

void Engine::startRecording() {
    recordCount = 0;
    recordTick = 0;
    recordBuffer.assign(kBufferStep + 1, 0);
}

void Engine::appendEvent(MidiShortMessage message) {
    if (recordingFull()) return;
    // Drum messages keep channel 9; everything else moves to the track's
    // channel. Both masks drop the velocity byte.
    const uint32_t m = isDrumChannel(message) ? (message & 0xFFF9u) : ((message & 0xFFF0u) + recordChannel);
    if (static_cast<int32_t>(recordBuffer.size()) - 1 <= recordCount) {
        recordBuffer.resize(static_cast<size_t>(recordCount) + kBufferStep + 1, 0);
    }
    const uint32_t tick = static_cast<uint32_t>(std::clamp(recordTick, 0, kMaxTick));
    recordBuffer[static_cast<size_t>(recordCount)] = static_cast<MelodyEvent>(m + tick * 65536u);
    ++recordCount;
}

bool Engine::advanceRecordClock() {
    if (recordTick >= kMaxTick) return false;
    ++recordTick;
    return recordTick < kMaxTick;
}

void Engine::finishRecording(Melody& slot) {
    recordBuffer.resize(static_cast<size_t>(recordCount) + 1, 0);
    recordBuffer[static_cast<size_t>(recordCount)] = 0;
    std::copy(kSignature.begin(), kSignature.end(), slot.signature.begin());
    std::copy(kTitle.begin(), kTitle.end(), slot.title.begin());
    slot.pianoVel = state_.pianoVelocity;
    slot.drumVel = state_.drumVelocity;
    // The recording moves into the slot, it is not copied: the buffer starts
    // afresh with the next recording. Growth may have left up to as much room
    // again as the recording holds; more than one step of it is given back,
    // so a stored melody keeps its 4 bytes per event and at most 4000 more.
    slot.events = std::exchange(recordBuffer, {});
    if (slot.events.capacity() - slot.events.size() > static_cast<size_t>(kMaxSpareEvents))
        slot.events.shrink_to_fit();
}

bool Engine::startPlayback(const Melody& melody, int player) {
    playPosition[player] = 1;
    playTick[player] = 0;
    // The first event of a recording carries tick 0, so it goes out as it
    // was stored; the tick bits are dropped all the same, so that nothing but
    // its status and data byte can reach the port.
    return melody.events.empty() || send_(static_cast<MidiShortMessage>(melody.events[0]) & 0xFFFFu);
}

bool Engine::playerStep(const Melody& melody, int player) {
    int32_t& position = playPosition[player];
    const int32_t last = static_cast<int32_t>(melody.events.size()) - 1;  // index of the end mark
    // An event is played once its tick is due, so events stamped with tick 0
    // behind the program change go out with the first step.
    for (int sent = 0; sent < kMaxEventsPerStep && position >= 1 && position < last &&
                       MathHelper::highWord(melody.events[static_cast<size_t>(position)]) <= playTick[player];
         ++sent) {
        const uint32_t e = static_cast<uint32_t>(melody.events[static_cast<size_t>(position)]);
        const uint32_t velocity = isDrumChannel(e) ? melody.drumVel : melody.pianoVel;
        ++position;
        if (!send_((e & 0xFFFFu) + velocity * 65536u)) return false;
    }
    if (position >= last || position < 1) {
        position = 1;
        playTick[player] = 0;
    }
    return true;
}

}  // namespace MyRec
