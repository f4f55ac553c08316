// SPDX-License-Identifier: GPL-3.0-or-later
// What a MIDI keyboard or pad kit plays: which messages reach the synthesizer
// and what the window shows afterwards.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "midi/midiinrouter.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Kind = MidiInEvent::Kind;

struct Sent {
    std::vector<MidiShortMessage> synth;
    MidiInEvent event;
};

Sent play(MidiInRouter& router, int source, const Bytes& bytes) {
    const MidiInRouter::Routed r = router.route(source, bytes.data(), bytes.size());
    return {std::vector<MidiShortMessage>(r.synth.begin(), r.synth.begin() + r.count), r.event};
}

MidiShortMessage msg(unsigned status, unsigned d1, unsigned d2 = 0) { return status | d1 << 8 | d2 << 16; }

TEST(MidiInRouter, EachMessageGoesWhereAMusicianExpects) {
    const struct {
        const char* what;
        Bytes in;
        std::vector<MidiShortMessage> synth;
        MidiInEvent event;
    } cases[] = {
        {"note-on channel 1", {0x90, 60, 100}, {msg(0x90, 60, 100)}, {Kind::PianoNote, 60, true}},
        {"note-on channel 16, off the keyboard", {0x9F, 21, 5}, {msg(0x90, 21, 5)}, {Kind::PianoNote, 21, true}},
        {"note-on channel 9", {0x98, 127, 127}, {msg(0x90, 127, 127)}, {Kind::PianoNote, 127, true}},
        {"note-off nobody held", {0x83, 64, 40}, {msg(0x80, 64)}, {Kind::PianoNote, 64, false}},
        {"note-on velocity 0 is a note-off", {0x92, 64, 0}, {msg(0x80, 64)}, {Kind::PianoNote, 64, false}},
        {"drum note-on, volume 127", {0x99, 38, 90}, {msg(0x99, 38, 90)}, {Kind::DrumNote, 38, true}},
        {"drum note-off", {0x89, 38, 0}, {msg(0x89, 38)}, {Kind::DrumNote, 38, false}},
        {"sustain down", {0xB4, 64, 127}, {msg(0xB0, 64, 127)}, {}},
        {"sustain up", {0xB4, 64, 0}, {msg(0xB0, 64, 0)}, {}},
        {"modulation", {0xB0, 1, 77}, {msg(0xB0, 1, 77)}, {}},
        {"pitch bend", {0xE5, 0x12, 0x50}, {msg(0xE0, 0x12, 0x50)}, {}},
        {"channel pressure", {0xD1, 99}, {msg(0xD0, 99)}, {}},
        {"program change", {0xC3, 19}, {}, {Kind::Program, 19, false}},
        {"volume controller", {0xB0, 7, 10}, {}, {}},
        {"all notes off controller", {0xB0, 123, 0}, {}, {}},
        {"drum kit's sustain", {0xB9, 64, 127}, {}, {}},
        {"drum kit's program change", {0xC9, 25}, {}, {}},
        {"drum kit's pitch bend", {0xE9, 0, 0x40}, {}, {}},
        {"polyphonic pressure", {0xA0, 60, 50}, {}, {}},
        {"song position", {0xF2, 0, 0}, {}, {}},
        {"clock", {0xF8}, {}, {}},
        {"running status data byte", {60, 100}, {}, {}},
        {"note-on cut short", {0x90, 60}, {}, {}},
        {"program change cut short", {0xC0}, {}, {}},
        {"empty", {}, {}, {}},
        // Real-time bytes may come anywhere, even inside a message: they are
        // not part of it.
        {"clock inside a note-on", {0x90, 0xF8, 60, 100}, {msg(0x90, 60, 100)}, {Kind::PianoNote, 60, true}},
        {"active sensing and clock in a note-on", {0x90, 60, 0xFE, 0xF8, 100}, {msg(0x90, 60, 100)},
         {Kind::PianoNote, 60, true}},
        {"clock before a program change", {0xF8, 0xC0, 5}, {}, {Kind::Program, 5, false}},
        // A status byte where a data byte belongs cuts the message short.
        {"note-on cut by a new status", {0x90, 60, 0x80, 60, 0}, {}, {}},
        {"note-on cut by a sysex", {0x90, 0xF0, 1, 2, 0xF7}, {}, {}},
        {"sysex cut short", {0xF0, 0x7E, 0x7F}, {}, {}},
        {"endless sysex", {0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}},
        {"lone data byte", {0x40}, {}, {}},
        {"only real-time bytes", {0xF8, 0xFA, 0xFE}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MidiInRouter router;
        router.setDrumVolume(127);
        const Sent sent = play(router, 0, c.in);
        EXPECT_EQ(sent.synth, c.synth);
        EXPECT_EQ(sent.event, c.event);
    }
}

TEST(MidiInRouter, DrumVelocityIsScaledByTheDrumVolume) {
    const struct {
        int volume;
        unsigned velocity;
        unsigned sent;  // 0: nothing sounds
    } cases[] = {
        {127, 100, 100}, {64, 127, 64}, {64, 100, 50}, {100, 1, 1},  // a soft stroke is still heard
        {1, 127, 1},     {0, 127, 0},   {500, 80, 80},               // out of range: the loudest
        {-3, 80, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", velocity " << c.velocity);
        MidiInRouter router;
        router.setDrumVolume(c.volume);
        const Sent sent = play(router, 0, {0x99, 42, static_cast<unsigned char>(c.velocity)});
        const std::vector<MidiShortMessage> expected =
            c.sent ? std::vector<MidiShortMessage>{msg(0x99, 42, c.sent)} : std::vector<MidiShortMessage>{};
        EXPECT_EQ(sent.synth, expected);
        // The pad lights whatever the volume.
        EXPECT_EQ(sent.event, (MidiInEvent{Kind::DrumNote, 42, true}));
    }
}

TEST(MidiInRouter, NoteHeldOnTwoKeyboardsSoundsUntilBothRelease) {
    MidiInRouter router;
    EXPECT_EQ(play(router, 3, {0x90, 60, 100}).synth, std::vector{msg(0x90, 60, 100)});
    EXPECT_EQ(play(router, 7, {0x91, 60, 80}).synth, std::vector{msg(0x90, 60, 80)});
    // The first keyboard lets go: the second still holds it, nothing goes out
    // and the key stays lit.
    Sent first = play(router, 3, {0x80, 60, 0});
    EXPECT_TRUE(first.synth.empty());
    EXPECT_EQ(first.event.kind, Kind::None);
    // The same keyboard's note-off again changes nothing either.
    EXPECT_TRUE(play(router, 3, {0x90, 60, 0}).synth.empty());
    Sent last = play(router, 7, {0x81, 60, 0});
    EXPECT_EQ(last.synth, std::vector{msg(0x80, 60)});
    EXPECT_EQ(last.event, (MidiInEvent{Kind::PianoNote, 60, false}));
}

TEST(MidiInRouter, SecondNoteOnFromOneKeyboardIsReleasedByItsOneNoteOff) {
    MidiInRouter router;
    play(router, 0, {0x90, 62, 100});
    EXPECT_EQ(play(router, 0, {0x90, 62, 50}).synth, std::vector{msg(0x90, 62, 50)});
    EXPECT_EQ(play(router, 0, {0x80, 62, 0}).synth, std::vector{msg(0x80, 62)});
    EXPECT_TRUE(router.releaseAll().events.empty());
}

TEST(MidiInRouter, KeyboardThatWentAwayReleasesOnlyWhatNobodyElseHolds) {
    MidiInRouter router;
    router.setDrumVolume(127);
    play(router, 1, {0x90, 60, 100});  // only the keyboard that goes away
    play(router, 1, {0x90, 64, 100});  // both
    play(router, 2, {0x90, 64, 100});
    play(router, 1, {0x99, 36, 100});  // a drum
    play(router, 2, {0x90, 67, 100});  // only the one that stays
    play(router, 1, {0xB0, 64, 127});  // its sustain pedal down

    const MidiInRouter::Release gone = router.releaseSource(1);
    EXPECT_EQ(gone.synth, (std::vector{msg(0x80, 60), msg(0x89, 36), msg(0xB0, 64, 0)}));
    EXPECT_EQ(gone.events, (std::vector<MidiInEvent>{{Kind::PianoNote, 60, false}, {Kind::DrumNote, 36, false}}));
    // Nothing is left of it.
    EXPECT_TRUE(router.releaseSource(1).synth.empty());

    // Power OFF: the rest, and the pedal up in any case.
    const MidiInRouter::Release off = router.releaseAll();
    EXPECT_EQ(off.synth, (std::vector{msg(0x80, 64), msg(0x80, 67), msg(0xB0, 64, 0)}));
    EXPECT_EQ(off.events, (std::vector<MidiInEvent>{{Kind::PianoNote, 64, false}, {Kind::PianoNote, 67, false}}));
    EXPECT_EQ(router.releaseAll().synth, std::vector{msg(0xB0, 64, 0)});
}

TEST(MidiInRouter, SustainStaysDownWhileAnyKeyboardHoldsItsPedal) {
    MidiInRouter router;
    EXPECT_EQ(play(router, 0, {0xB0, 64, 127}).synth, std::vector{msg(0xB0, 64, 127)});
    EXPECT_EQ(play(router, 5, {0xB2, 64, 100}).synth, std::vector{msg(0xB0, 64, 100)});
    EXPECT_TRUE(play(router, 0, {0xB0, 64, 0}).synth.empty());
    // The pedal that went away was up: nothing to lift.
    EXPECT_TRUE(router.releaseSource(0).synth.empty());
    EXPECT_EQ(router.releaseSource(5).synth, std::vector{msg(0xB0, 64, 0)});
    // Half-pedal values below 64 count as up, and pass as they are.
    EXPECT_EQ(play(router, 0, {0xB0, 64, 30}).synth, std::vector{msg(0xB0, 64, 30)});
}

TEST(MidiInRouter, SourcesOutOfRangeAreDropped) {
    MidiInRouter router;
    for (int source : {-1, MidiInPort::kMaxSources}) {
        EXPECT_TRUE(play(router, source, {0x90, 60, 100}).synth.empty());
        EXPECT_TRUE(router.releaseSource(source).synth.empty());
    }
}

// Many ports play at once on their own threads: every note that was pressed
// and released on all of them goes out once, released once, and nothing stays
// held.
TEST(MidiInRouter, PortsPlayingAtOnceLeaveNothingHeld) {
    MidiInRouter router;
    constexpr int kThreads = 4;
    std::vector<std::vector<MidiShortMessage>> sent(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 2000; ++round) {
                const unsigned char note = 36 + round % 24;
                for (const Bytes& b : {Bytes{0x90, note, 100}, Bytes{0x80, note, 0}}) {
                    const Sent s = play(router, t, b);
                    sent[t].insert(sent[t].end(), s.synth.begin(), s.synth.end());
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    size_t ons = 0, offs = 0;
    for (const auto& s : sent)
        for (MidiShortMessage m : s) ((m & 0xF0) == 0x90 ? ons : offs)++;
    EXPECT_EQ(ons, size_t{kThreads * 2000});
    EXPECT_GE(offs, size_t{2000});  // at least one release per press of all of them
    EXPECT_LE(offs, ons);
    EXPECT_TRUE(router.releaseAll().events.empty());
}

}  // namespace
