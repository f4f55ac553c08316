// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/melodyschedule.h"

#include <algorithm>
#include <iterator>

#include "base/appstate.h"
#include "recorder/mathhelper.h"
#include "recorder/myrec.h"

namespace MyRec {

Schedule playbackSchedule(const Melody& melody, int tempoMs) {
    Schedule out;
    if (!melody.hasRecording() || melody.events.empty()) return out;
    // The player itself walks the melody, so the schedule keeps its rules:
    // events due by the step's tick, at most kMaxEventsPerStep a step, and
    // the restart after the step that sent the last event.
    const AppState unused;
    int64_t now = 0;
    Engine engine(unused, [&](MidiShortMessage m) { out.messages.push_back({now, m}); });
    engine.startPlayback(melody, 0);
    const int32_t last = static_cast<int32_t>(melody.events.size()) - 1;
    for (int64_t step = 1; last > 1; ++step) {
        engine.playTick[0] += 1;
        now = step * tempoMs;
        engine.playerStep(melody, 0);
        if (engine.playPosition[0] == 1 && engine.playTick[0] == 0) {
            out.loopMs = now;
            break;
        }
    }
    return out;
}

int64_t loopSteps(const Melody& melody) {
    if (!melody.hasRecording() || melody.events.size() <= 2) return 0;
    // The player's walk, without sending: events due by the step's tick, at
    // most kMaxEventsPerStep a step, the restart after the last one.
    const size_t last = melody.events.size() - 1;
    size_t position = 1;
    int64_t step = 0;
    while (position < last) {
        ++step;
        for (int sent = 0; sent < kMaxEventsPerStep && position < last &&
                           MathHelper::highWord(melody.events[position]) <= step;
             ++sent) {
            ++position;
        }
    }
    return step;
}

Schedule mergeSchedules(const Schedule& first, const Schedule& second) {
    Schedule out;
    out.messages.reserve(first.messages.size() + second.messages.size());
    std::merge(first.messages.begin(), first.messages.end(), second.messages.begin(), second.messages.end(),
               std::back_inserter(out.messages),
               [](const TimedMessage& a, const TimedMessage& b) { return a.ms < b.ms; });
    out.loopMs = std::max(first.loopMs, second.loopMs);
    return out;
}

}  // namespace MyRec
