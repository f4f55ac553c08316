// SPDX-License-Identifier: GPL-3.0-or-later
// What the MIDI input's threads leave for the window reaches the GUI thread.
#include <gtest/gtest.h>

#include <QTest>
#include <thread>
#include <vector>

#include "midi/midiinevents.h"

namespace {

using Kind = MidiInEvent::Kind;
using Routed = MidiInRouter::Routed;

Routed routed(MidiInEvent event, MidiShortMessage sent = 0) {
    Routed r;
    r.event = event;
    if (sent) r.synth[r.count++] = sent;
    return r;
}

TEST(MidiInEvents, EventsFromManyThreadsReachTheGuiThreadEachInItsOrder) {
    MidiInEvents events;
    std::vector<Routed> shown;
    int wakes = 0;
    QObject::connect(&events, &MidiInEvents::arrived, [&] {
        ++wakes;
        for (const Routed& r : events.drain()) shown.push_back(r);
    });
    constexpr int kThreads = 4;
    constexpr int kEach = 3000;  // more than the ring holds: the GUI thread drains meanwhile
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Thread t's events carry note t, held and released in turn.
                const bool held = i % 2 == 0;
                const Routed r = routed({Kind::PianoNote, static_cast<uint8_t>(t), held},
                                        (held ? 0x7F0090u : 0x80u) | static_cast<unsigned>(t) << 8);
                while (!events.push(r)) std::this_thread::yield();
            }
        });
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.size() == size_t{kThreads * kEach}; }, 10000)) << shown.size();
    for (auto& t : threads) t.join();
    QTest::qWait(50);
    EXPECT_EQ(shown.size(), size_t{kThreads * kEach});
    EXPECT_GE(wakes, 1);
    // Each thread's events alternate held, released, as it pushed them.
    std::vector<int> next(kThreads, 0);
    for (const Routed& r : shown) {
        const MidiInEvent& e = r.event;
        ASSERT_LT(e.value, kThreads);
        EXPECT_EQ(e.held, next[e.value] % 2 == 0);
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(r.synth[0], (e.held ? 0x7F0090u : 0x80u) | e.value << 8);
        ++next[e.value];
    }
    EXPECT_EQ(next, std::vector<int>(kThreads, kEach));
}

TEST(MidiInEvents, FullRingDropsTheNewestAndTakesMoreOnceDrained) {
    MidiInEvents events;
    for (size_t i = 0; i < MidiInEvents::kCapacity; ++i)
        ASSERT_TRUE(events.push(routed({Kind::DrumNote, static_cast<uint8_t>(i % 128), true}))) << i;
    EXPECT_FALSE(events.push(routed({Kind::Program, 19, false})));
    const std::vector<Routed> all = events.drain();
    ASSERT_EQ(all.size(), MidiInEvents::kCapacity);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].event.value, i % 128);
    EXPECT_TRUE(events.drain().empty());
    EXPECT_TRUE(events.push(routed({Kind::Program, 19, false})));
    // The wake-up written by the first push is still waiting: it arrives.
    bool arrived = false;
    QObject::connect(&events, &MidiInEvents::arrived, [&] { arrived = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrived; }, 2000));
    EXPECT_EQ(events.drain(), std::vector<Routed>{routed({Kind::Program, 19, false})});
}

}  // namespace
