// SPDX-License-Identifier: GPL-3.0-or-later
// The melody engine and its clocks, driven directly.
#include <gtest/gtest.h>

#include <thread>

#include <QEventLoop>
#include <vector>

#include "manualclock.h"
#include "recorder/mathhelper.h"
#include "recorder/myrec.h"
#include "recorder/tickclock.h"
#include "support/melodies.h"

using namespace std::chrono_literals;
using MyRec::Engine;
using MyRec::Melody;
using MyRec::MelodyEvent;

using testmelody::ev;
using testmelody::melodyOf;

namespace {

struct EngineFixture : ::testing::Test {
    AppState state;
    std::vector<MidiShortMessage> sent;
    Engine engine{state, [this](MidiShortMessage m) { sent.push_back(m); }};

    // One clock event of player p.
    void step(const Melody& m, int p = 0) {
        engine.playTick[p] += 1;
        engine.playerStep(m, p);
    }
};

TEST(MathHelper, HighWordIsTheSignedTickOfAnEvent) {
    struct Case {
        uint32_t value;
        int16_t high;
    };
    const Case cases[] = {{0x0000FFFF, 0},     {0x00010090, 1},      {0x000C3C92, 12},
                          {0x7FFF0000, 32767}, {0x80000000, -32768}, {0xFFFF0000, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(MathHelper::highWord(static_cast<int32_t>(c.value)), c.high) << std::hex << c.value;
}

TEST_F(EngineFixture, AppendEventMovesTheChannelKeepsDrumsAndDropsTheVelocity) {
    struct Case {
        uint8_t channel;  // 2 track 1, 4 track 2
        uint32_t sent;
        uint32_t stored;
    };
    const Case cases[] = {
        {2, 0x7F3C90, 0x3C92},  // piano note-on, velocity 127
        {2, 0x003C80, 0x3C82},  // its note-off
        {2, 0x0005C0, 0x05C2},  // program change
        {2, 0x402399, 0x2399},  // drum note-on stays on channel 9
        {4, 0x7F3C90, 0x3C94}, {4, 0x003C80, 0x3C84}, {4, 0x0005C0, 0x05C4},
        {4, 0x402399, 0x2399}, {4, 0x3C3C92, 0x3C94},  // track 1's playback heard by track 2
        {2, 0x30409B, 0x4099},                         // channel 11 folds onto 9
    };
    for (const Case& c : cases) {
        engine.startRecording();
        engine.recordChannel = c.channel;
        engine.recordTick = 7;
        engine.appendEvent(c.sent);
        ASSERT_EQ(engine.recordCount, 1);
        EXPECT_EQ(static_cast<uint32_t>(engine.recordBuffer[0]), c.stored + 7u * 65536u)
            << std::hex << "sent " << c.sent << " channel " << int(c.channel);
        EXPECT_EQ(engine.recordBuffer[1], 0);
    }
}

TEST_F(EngineFixture, TheBufferGrowsByAThousandEventsWhenItRunsFull) {
    engine.startRecording();
    EXPECT_EQ(engine.recordBuffer.size(), 1001u);
    const size_t lastIndexAfter[] = {1000, 1000, 2000, 2000, 3000};
    const int events[] = {999, 1000, 1001, 2000, 2001};
    int appended = 0;
    for (size_t i = 0; i < std::size(events); ++i) {
        while (appended < events[i]) {
            engine.recordTick = appended / 10;
            engine.appendEvent(0x3C90 + (appended % 100) * 256u);
            ++appended;
        }
        EXPECT_EQ(engine.recordBuffer.size() - 1, lastIndexAfter[i]) << events[i] << " events";
        EXPECT_EQ(engine.recordBuffer[static_cast<size_t>(appended)], 0)
            << "free element after the last event";
    }
    // Nothing written before the growth was lost.
    for (int i = 0; i < appended; ++i)
        ASSERT_EQ(engine.recordBuffer[static_cast<size_t>(i)], ev(0x92, (i % 100) + 0x3C, i / 10)) << i;
}

TEST_F(EngineFixture, FinishRecordingFillsTheSlotWithTheVelocitiesOfTheMomentItStops) {
    state.pianoVelocity = 40;
    engine.startRecording();
    engine.recordChannel = 2;
    engine.appendEvent(0x05C2);
    engine.recordTick = 3;
    engine.appendEvent(0x503C90);
    state.pianoVelocity = 99;
    state.drumVelocity = 12;
    Melody slot;
    EXPECT_FALSE(slot.hasRecording());
    engine.finishRecording(slot);
    EXPECT_TRUE(slot.hasRecording());
    EXPECT_EQ(std::string(slot.title.data(), slot.title.size()), " _PALVORINWORKS_ Vemo Studio V");
    EXPECT_EQ(slot.pianoVel, 99);
    EXPECT_EQ(slot.drumVel, 12);
    EXPECT_EQ(slot.events, (std::vector<MelodyEvent>{ev(0xC2, 5, 0), ev(0x92, 0x3C, 3), 0}));
}

// Stopping moves the recording into its slot: every event is there and plays,
// the slot holds at most one growth step of unused room whatever the buffer's
// growth left, and the next recording starts afresh without touching it.
TEST_F(EngineFixture, AStoppedRecordingKeepsEveryEventInItsSlotWithBoundedSpareRoom) {
    const int counts[] = {1, 999, 1000, 1001, 2001, 65537, 300000, MyRec::kMaxEvents};
    for (int n : counts) {
        SCOPED_TRACE(n);
        state.pianoVelocity = 70;
        engine.startRecording();
        engine.recordChannel = 2;
        std::vector<MelodyEvent> expected;
        for (int i = 0; i < n; ++i) {
            engine.recordTick = i / 32;  // 32 events a tick: the most fill every tick of a recording
            const uint32_t note = 36 + static_cast<uint32_t>(i % 48);
            engine.appendEvent(i == 0 ? 0x0BC0u : 0x7F0090u + (note << 8));
            expected.push_back(i == 0 ? ev(0xC2, 0x0B, 0) : ev(0x92, note, static_cast<uint32_t>(i / 32)));
        }
        expected.push_back(0);
        Melody slot;
        engine.finishRecording(slot);
        ASSERT_EQ(slot.events, expected);
        EXPECT_LE(slot.events.capacity() - slot.events.size(), 1000u);
        EXPECT_TRUE(engine.recordBuffer.empty());

        // One loop plays every event once, in order, with the slot's velocity.
        sent.clear();
        engine.startPlayback(slot, 0);
        while (sent.size() < static_cast<size_t>(n) && engine.playTick[0] <= MyRec::kMaxTick) step(slot);
        ASSERT_EQ(sent.size(), static_cast<size_t>(n));
        EXPECT_EQ(sent.front(), 0x0BC2u);
        for (int i = 1; i < n; ++i) {
            if (sent[static_cast<size_t>(i)] != ((static_cast<uint32_t>(expected[static_cast<size_t>(i)]) & 0xFFFFu) | 70u << 16))
                FAIL() << "event " << i << " played as 0x" << std::hex << sent[static_cast<size_t>(i)];
        }

        // The next recording leaves the stored one as it was.
        engine.startRecording();
        engine.appendEvent(0x3C90);
        Melody other;
        engine.finishRecording(other);
        EXPECT_EQ(slot.events, expected);
        EXPECT_EQ(other.eventCount(), 1);
    }
}

TEST_F(EngineFixture, TheRecordingClockStopsAtTheLastTickAnEventCanCarry) {
    engine.startRecording();
    engine.recordTick = MyRec::kMaxTick - 2;
    EXPECT_TRUE(engine.advanceRecordClock());
    EXPECT_FALSE(engine.advanceRecordClock());
    EXPECT_EQ(engine.recordTick, 32767);
    EXPECT_FALSE(engine.advanceRecordClock());
    EXPECT_EQ(engine.recordTick, 32767);
    engine.appendEvent(0x3C90);
    EXPECT_EQ(MathHelper::highWord(engine.recordBuffer[0]), 32767);
}

TEST_F(EngineFixture, EventsOfOneTickGoOutTogetherInCaptureOrderWithTheMelodysVelocities) {
    const Melody m =
        melodyOf({ev(0xC2, 5, 0), ev(0x92, 60, 2), ev(0x99, 36, 2), ev(0x92, 64, 2), ev(0x82, 60, 3)},
                 /*pianoVel*/ 100, /*drumVel*/ 90);
    engine.startPlayback(m, 0);
    EXPECT_EQ(sent, (std::vector<MidiShortMessage>{0x05C2}));
    sent.clear();
    step(m);
    EXPECT_TRUE(sent.empty()) << "nothing is due at tick 1";
    step(m);
    EXPECT_EQ(sent, (std::vector<MidiShortMessage>{0x643C92, 0x5A2499, 0x644092}));
    sent.clear();
    step(m);
    EXPECT_EQ(sent, (std::vector<MidiShortMessage>{0x643C82}));
    // The melody starts again with the next clock event: the program change is
    // not repeated and tick 2 comes round two steps later.
    EXPECT_EQ(engine.playPosition[0], 1);
    EXPECT_EQ(engine.playTick[0], 0);
    sent.clear();
    step(m);
    step(m);
    EXPECT_EQ(sent, (std::vector<MidiShortMessage>{0x643C92, 0x5A2499, 0x644092}));
}

TEST_F(EngineFixture, AnEmptyRecordingSendsItsProgramChangeOnceAndLoopsSilently) {
    engine.startRecording();
    engine.recordChannel = 4;
    engine.appendEvent(0x1AC0);
    Melody slot;
    engine.finishRecording(slot);
    ASSERT_EQ(slot.events.size(), 2u);
    engine.startPlayback(slot, 1);
    for (int i = 0; i < 50; ++i) step(slot, 1);
    EXPECT_EQ(sent, (std::vector<MidiShortMessage>{0x1AC4}));
    EXPECT_EQ(engine.playPosition[1], 1);
}

TEST_F(EngineFixture, AKeyPlayedInTheFirstTickIsPlayedAtTheFirstStep) {
    const Melody m = melodyOf({ev(0xC2, 0, 0), ev(0x92, 60, 0), ev(0x82, 60, 2)});
    engine.startPlayback(m, 0);
    sent.clear();
    step(m);
    EXPECT_EQ(sent, (std::vector<MidiShortMessage>{0x643C92}));
    step(m);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back(), 0x643C82u);
    step(m);
    EXPECT_EQ(sent.size(), 3u) << "the melody loops instead of stalling";
    EXPECT_EQ(sent.back(), 0x643C92u);
}

// However many events share a tick, one step sends at most kMaxEventsPerStep;
// the rest follow on the next steps, in order, and the melody still loops.
TEST_F(EngineFixture, ACrowdedTickIsSpreadOverStepsOfBoundedSize) {
    const int kMax = MyRec::kMaxEventsPerStep;
    struct Case {
        int atTickOne;
        std::vector<size_t> perStep;  // messages sent by each step until the melody restarts
    };
    const Case cases[] = {
        {1, {1}},
        {kMax, {static_cast<size_t>(kMax)}},
        {kMax + 1, {static_cast<size_t>(kMax), 1}},
        {3 * kMax + 5, {static_cast<size_t>(kMax), static_cast<size_t>(kMax), static_cast<size_t>(kMax), 5}},
    };
    for (const Case& c : cases) {
        std::vector<MelodyEvent> events{ev(0xC2, 0, 0)};
        for (int i = 0; i < c.atTickOne; ++i) events.push_back(ev(0x92, static_cast<uint32_t>(i % 128), 1));
        const Melody m = melodyOf(events);
        engine.startPlayback(m, 0);
        sent.clear();
        std::vector<MidiShortMessage> all;
        for (size_t expected : c.perStep) {
            step(m);
            EXPECT_EQ(sent.size(), expected) << c.atTickOne << " events at tick 1";
            all.insert(all.end(), sent.begin(), sent.end());
            sent.clear();
        }
        EXPECT_EQ(engine.playPosition[0], 1) << c.atTickOne << ": the melody starts again";
        ASSERT_EQ(all.size(), static_cast<size_t>(c.atTickOne));
        for (int i = 0; i < c.atTickOne; ++i) EXPECT_EQ(all[static_cast<size_t>(i)], 0x640092u + (i % 128) * 256u);
    }
}

// The port refusing a message ends the step there and says so; the start says
// so when the first event is refused.
TEST(EnginePort, ARefusedMessageEndsTheStepAndIsReported) {
    AppState state;
    std::vector<MidiShortMessage> tried;
    size_t refuseFrom = 2;  // the third message and every one after it fail
    MyRec::Engine engine{state, [&](MidiShortMessage m) {
                             tried.push_back(m);
                             return tried.size() <= refuseFrom;
                         }};
    const Melody m = melodyOf({ev(0xC2, 0, 0), ev(0x92, 60, 1), ev(0x92, 62, 1), ev(0x92, 64, 1)});
    EXPECT_TRUE(engine.startPlayback(m, 0));
    engine.playTick[0] = 1;
    EXPECT_FALSE(engine.playerStep(m, 0));
    EXPECT_EQ(tried.size(), 3u) << "the step stops at the refused message";
    refuseFrom = 0;
    tried.clear();
    EXPECT_FALSE(engine.startPlayback(m, 1));
    EXPECT_EQ(tried, (std::vector<MidiShortMessage>{0xC2}));
}

TEST_F(EngineFixture, TheTwoPlayersKeepTheirOwnPlace) {
    const Melody a = melodyOf({ev(0xC2, 0, 0), ev(0x92, 60, 1), ev(0x92, 62, 2)});
    const Melody b = melodyOf({ev(0xC4, 0, 0), ev(0x94, 70, 2)});
    engine.startPlayback(a, 0);
    engine.startPlayback(b, 1);
    sent.clear();
    step(a, 0);
    step(b, 1);
    step(a, 0);
    step(b, 1);
    EXPECT_EQ(sent, (std::vector<MidiShortMessage>{0x643C92, 0x643E92, 0x644694}));
}

// ---- clocks ----

struct TimerFixture : ::testing::Test {
    ManualClock clock;
    MyRec::TickTimer timer{100};
    std::vector<std::chrono::nanoseconds> ticks;  // since the start
    std::chrono::nanoseconds started{};

    void SetUp() override {
        timer.setClock(clock);
        QObject::connect(&timer, &MyRec::TickTimer::timeout,
                         [this] { ticks.push_back(clock.now() - started); });
    }
    void begin() {
        started = clock.now();
        timer.start();
    }
    std::vector<std::chrono::nanoseconds> dueTimes(std::initializer_list<int> ms) {
        std::vector<std::chrono::nanoseconds> out;
        for (int m : ms) out.push_back(std::chrono::milliseconds(m));
        return out;
    }
};

TEST_F(TimerFixture, ALateWakeUpCatchesUpWithoutShiftingLaterTicks) {
    begin();
    clock.advance(99ms);
    timer.poll();
    EXPECT_TRUE(ticks.empty());
    clock.advance(251ms);  // woken at 350 ms: ticks 1, 2 and 3 were due
    timer.poll();
    EXPECT_EQ(ticks.size(), 3u);
    clock.set(started + 400ms);
    timer.poll();
    EXPECT_EQ(ticks.size(), 4u) << "tick 4 is due at 400 ms, not 450 ms";
}

TEST_F(TimerFixture, WakingLateEveryTimeDoesNotAddUp) {
    timer.setInterval(1);
    begin();
    // Each wake-up comes 1.7 ms after the last: after 6 s exactly 6000 ticks ran.
    while (clock.now() - started + 1700us <= 6000ms) {
        clock.advance(1700us);
        timer.poll();
    }
    clock.set(started + 6000ms);
    timer.poll();
    EXPECT_EQ(ticks.size(), 6000u);
}

TEST_F(TimerFixture, ANewIntervalCountsFromTheLastTick) {
    begin();
    clock.set(started + 100ms);
    timer.poll();
    clock.set(started + 110ms);
    timer.setInterval(20);
    for (int ms = 111; ms <= 170; ++ms) {
        clock.set(started + std::chrono::milliseconds(ms));
        timer.poll();
    }
    EXPECT_EQ(ticks, dueTimes({100, 120, 140, 160}));

    // Slowing down waits the whole new period after the last tick.
    timer.setInterval(200);
    for (int ms = 171; ms <= 600; ++ms) {
        clock.set(started + std::chrono::milliseconds(ms));
        timer.poll();
    }
    EXPECT_EQ(ticks, dueTimes({100, 120, 140, 160, 360, 560}));
}

TEST_F(TimerFixture, AStopFromATickHandlerEndsTheCatchUp) {
    QObject::connect(&timer, &MyRec::TickTimer::timeout, [this] {
        if (ticks.size() == 2) timer.stop();
    });
    begin();
    clock.advance(1000ms);
    timer.poll();
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_FALSE(timer.isActive());
    clock.advance(1000ms);
    timer.poll();
    EXPECT_EQ(ticks.size(), 2u);
}

// Slow ticks that fell behind are caught up a few per wake-up, so the event
// loop gets its turn in between, and none is lost.
TEST_F(TimerFixture, SlowTicksAreCaughtUpAFewPerWakeUp) {
    QObject::connect(&timer, &MyRec::TickTimer::timeout, [] { std::this_thread::sleep_for(8ms); });
    begin();
    clock.advance(5000ms);  // 50 ticks are due
    size_t polls = 0;
    while (ticks.size() < 50 && polls < 100) {
        const size_t before = ticks.size();
        timer.poll();
        ++polls;
        EXPECT_GE(ticks.size() - before, 1u);
        EXPECT_LE(ticks.size() - before, 3u) << "8 ms a tick, 20 ms a wake-up";
    }
    EXPECT_EQ(ticks.size(), 50u);
    EXPECT_GE(polls, 17u);
}

TEST_F(TimerFixture, TicksMissedBeyondTheCatchUpLimitAreDropped) {
    timer.setCatchUpLimit(1s);
    begin();
    clock.advance(3600s);  // the machine slept for an hour
    timer.poll();
    EXPECT_LE(ticks.size(), 1u);
    const auto woke = clock.now() - started;
    clock.advance(100ms);
    timer.poll();
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.back(), woke + 100ms);
}

TEST_F(TimerFixture, TheRealClockTicksOnTimeThroughTheEventLoop) {
    MyRec::TickTimer real(10);
    std::vector<std::chrono::steady_clock::time_point> at;
    QObject::connect(&real, &MyRec::TickTimer::timeout,
                     [&] { at.push_back(std::chrono::steady_clock::now()); });
    const auto t0 = std::chrono::steady_clock::now();
    real.start();
    QEventLoop loop;
    // Stopped from the twentieth tick itself: a late wake catches up several
    // ticks in one pass, and the stop must end that pass too.
    QObject::connect(&real, &MyRec::TickTimer::timeout, [&] {
        if (at.size() == 20) {
            real.stop();
            loop.quit();
        }
    });
    loop.exec();
    ASSERT_EQ(at.size(), 20u);
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_GE(at[i] - t0, std::chrono::milliseconds(10 * (i + 1))) << "tick " << i + 1 << " came early";
}

}  // namespace
