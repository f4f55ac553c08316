// SPDX-License-Identifier: GPL-3.0-or-later
// One loop of a melody as its player sends it, timed: what rendering and
// export work from.
#include <gtest/gtest.h>

#include <vector>

#include "recorder/melodyschedule.h"
#include "support/melodies.h"

using MyRec::Melody;
using MyRec::MelodyEvent;

using testmelody::ev;
using testmelody::melodyOf;

namespace {

// Packs a short message the way the schedule holds it, status in the low byte, data1 in the next
// and data2 in the third; for example msg(0x92, 60, 101) is 0x92 + 0x3C00 + 0x650000 = 0x653C92.
constexpr MidiShortMessage msg(uint32_t status, uint32_t data1, uint32_t data2) {
    return status + data1 * 256u + data2 * 65536u;
}

// At tempo 100 a tick lasts 100 ms, so the key at tick 3 comes at 300 ms and its release at 800
// ms; the drum at tick 0 comes at 100 ms, not 0. Note-ons and note-offs take the melody's
// velocities, piano 101 and drums 77, while the program change keeps its own data.
TEST(PlaybackSchedule, EventsComeAtTheirStepWithTheMelodysVelocities) {
    // A program change, a key held from tick 3 to tick 8 and a drum at tick 0
    // (struck within the first 100 ms): the player sends it with its first step.
    const Melody m = melodyOf({ev(0xC2, 5, 0), ev(0x99, 36, 0), ev(0x92, 60, 3), ev(0x82, 60, 8)}, 101, 77);
    struct Case {
        int tempo;
        std::vector<TimedMessage> expected;
        int64_t loopMs;
    };
    // The tempo scales every time: at 50 the release at tick 8 lands at 400 ms, and the loop ends
    // with that last event.
    const Case cases[] = {
        {100,
         {{0, msg(0xC2, 5, 0)}, {100, msg(0x99, 36, 77)}, {300, msg(0x92, 60, 101)}, {800, msg(0x82, 60, 101)}},
         800},
        {50, {{0, msg(0xC2, 5, 0)}, {50, msg(0x99, 36, 77)}, {150, msg(0x92, 60, 101)}, {400, msg(0x82, 60, 101)}}, 400},
        {200,
         {{0, msg(0xC2, 5, 0)}, {200, msg(0x99, 36, 77)}, {600, msg(0x92, 60, 101)}, {1600, msg(0x82, 60, 101)}},
         1600},
    };
    for (const Case& c : cases) {
        const MyRec::Schedule s = MyRec::playbackSchedule(m, c.tempo);
        EXPECT_EQ(s.messages, c.expected) << "tempo " << c.tempo;
        EXPECT_EQ(s.loopMs, c.loopMs) << "tempo " << c.tempo;
    }
}

// A slot with no events gives no messages at all.
TEST(PlaybackSchedule, AnEmptySlotOrARecordingWithoutKeysGivesNoLoop) {
    Melody empty;
    EXPECT_TRUE(MyRec::playbackSchedule(empty, 100).messages.empty());
    // The program change still goes out at 0 ms, but with no key the loop has no length.
    const MyRec::Schedule onlyProgram = MyRec::playbackSchedule(melodyOf({ev(0xC4, 7, 0)}), 100);
    ASSERT_EQ(onlyProgram.messages.size(), 1u);
    EXPECT_EQ(onlyProgram.messages[0], (TimedMessage{0, msg(0xC4, 7, 0)}));
    EXPECT_EQ(onlyProgram.loopMs, 0);
}

// The tick-1 notes fill the step at 100 ms (indices 1 to kMaxEventsPerStep); the two left over
// move to the step at 200 ms, and the loop stretches to 200 ms with them.
TEST(PlaybackSchedule, MoreEventsOnOneTickThanAStepSendsSpillIntoTheNextSteps) {
    std::vector<MelodyEvent> events{ev(0xC2, 0, 0)};
    for (int i = 0; i < MyRec::kMaxEventsPerStep + 2; ++i) events.push_back(ev(0x92, 40 + i % 40, 1));
    const MyRec::Schedule s = MyRec::playbackSchedule(melodyOf(events), 100);
    ASSERT_EQ(s.messages.size(), events.size());
    EXPECT_EQ(s.messages[MyRec::kMaxEventsPerStep].ms, 100);
    EXPECT_EQ(s.messages[MyRec::kMaxEventsPerStep + 1].ms, 200);
    EXPECT_EQ(s.loopMs, 200);
}

// The loop's steps, as the selectors' tooltips give a slot's length: the same
// loop as the schedule's, whatever the tempo.
TEST(PlaybackSchedule, LoopStepsGiveTheScheduledLoopAtAnyTempo) {
    // 3 * kMaxEventsPerStep notes on tick 5 take steps 5, 6 and 7, so the loop is 7 steps.
    std::vector<MelodyEvent> crowded{ev(0xC2, 0, 0)};
    for (int i = 0; i < 3 * MyRec::kMaxEventsPerStep; ++i) crowded.push_back(ev(0x92, 40 + i % 40, 5));
    const struct {
        const char* name;
        Melody melody;
        int64_t steps;
    } cases[] = {
        {"an empty slot", Melody{}, 0},
        {"only the program change", melodyOf({ev(0xC2, 0, 0)}), 0},
        {"keys at 0.3 and 0.9 s", melodyOf({ev(0xC2, 0, 0), ev(0x92, 60, 3), ev(0x82, 60, 9)}), 9},
        {"a key within the first 100 ms", melodyOf({ev(0xC2, 0, 0), ev(0x99, 36, 0)}), 1},
        {"three steps' worth on one tick", melodyOf(crowded), 7},
        {"the last tick", melodyOf({ev(0xC2, 0, 0), ev(0x92, 60, MyRec::kMaxTick)}), MyRec::kMaxTick},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MyRec::loopSteps(c.melody), c.steps) << c.name;
        // loopMs must equal loopSteps times the tempo at the slowest, the usual and a fast tempo.
        for (int tempo : {1, 100, 200})
            EXPECT_EQ(MyRec::loopSteps(c.melody) * tempo, MyRec::playbackSchedule(c.melody, tempo).loopMs)
                << c.name << " at " << tempo;
    }
}

TEST(PlaybackSchedule, TwoTracksTogetherMergeByTimeAndEndWithTheLonger) {
    const MyRec::Schedule one = MyRec::playbackSchedule(melodyOf({ev(0xC2, 0, 0), ev(0x92, 60, 2)}), 100);
    const MyRec::Schedule two =
        MyRec::playbackSchedule(melodyOf({ev(0xC4, 33, 0), ev(0x94, 40, 2), ev(0x84, 40, 9)}), 100);
    // Messages merge by time, with ties keeping the first schedule's message ahead; the loop is
    // the longer of the two, 900 ms against 200 ms.
    const MyRec::Schedule both = MyRec::mergeSchedules(one, two);
    const std::vector<TimedMessage> expected{{0, msg(0xC2, 0, 0)},     {0, msg(0xC4, 33, 0)},
                                             {200, msg(0x92, 60, 100)}, {200, msg(0x94, 40, 100)},
                                             {900, msg(0x84, 40, 100)}};
    EXPECT_EQ(both.messages, expected);
    EXPECT_EQ(both.loopMs, 900);
}

}  // namespace
