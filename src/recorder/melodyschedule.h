// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "midi/timedmessage.h"
#include "recorder/melody.h"

namespace MyRec {

// One loop of a melody as its player sends it at `tempoMs` milliseconds a
// tick: the program change at 0 ms, then each step's events at step × tempo,
// with the melody's velocities, as many per step as a player sends. Nothing
// for a slot without a recording.
struct Schedule {
    std::vector<TimedMessage> messages;  // by time, in the order they are sent
    int64_t loopMs = 0;                  // when the loop ends: the step that sent the last event
};
Schedule playbackSchedule(const Melody& melody, int tempoMs);

// The player's steps in one loop of the melody, the step that restarts it
// included: the loop lasts that many times the tempo (the loopMs of its
// schedule). 0 for a slot without a recording. Allocates nothing.
int64_t loopSteps(const Melody& melody);

// Two players started together, each for one loop: their messages merged by
// time (the first's before the second's at the same moment); the loop ends
// with the longer one.
Schedule mergeSchedules(const Schedule& first, const Schedule& second);

}  // namespace MyRec
