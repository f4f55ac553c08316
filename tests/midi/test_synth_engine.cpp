// SPDX-License-Identifier: GPL-3.0-or-later
// The live output and an offline render play the same sound for the same
// messages: the engine set up as the live port sets it up (one thread renders
// the voices, a period of 128 frames at a time) and as a render sets it up
// (the voices on every core, 4096 frames at a time) give the same samples,
// exactly, float for float; and a whole render, limited and turned into
// 16-bit samples, matches the live engine's sound through the same limiter
// to within one step of 16 bits (the rounding to integers is the only
// difference allowed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/midimessage.h"
#include "midi/fluidsynthengine.h"
#include "midi/fluidsynthport.h"
#include "midi/offlinerender.h"
#include "midi/peaklimiter.h"

namespace {

constexpr int kRate = 44100;

struct Sound {
    std::vector<float> left, right;
};

int64_t frameOf(int64_t ms) { return (ms * kRate + 500) / 1000; }

// Renders `messages` up to `endMs` through `engine`, `chunk` frames at a time,
// each message sent at its frame.
Sound play(FluidSynthEngine& engine, const std::vector<TimedMessage>& messages, int64_t endMs, int chunk) {
    Sound s;
    const int64_t end = frameOf(endMs);
    s.left.resize(static_cast<size_t>(end));
    s.right.resize(static_cast<size_t>(end));
    size_t next = 0;
    int64_t frame = 0;
    while (frame < end) {
        while (next < messages.size() && frameOf(messages[next].ms) <= frame) {
            EXPECT_EQ(engine.send(messages[next].message), 0u);
            ++next;
        }
        int64_t until = std::min(end, frame + chunk);
        if (next < messages.size()) until = std::min(until, frameOf(messages[next].ms));
        const int n = static_cast<int>(until - frame);
        engine.render(&s.left[static_cast<size_t>(frame)], &s.right[static_cast<size_t>(frame)], n);
        frame = until;
    }
    return s;
}

// The first frame where the two differ, or -1.
long firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    return -1;
}

struct Case {
    const char* name;
    std::vector<TimedMessage> messages;
    int64_t endMs;
};

const std::vector<Case>& cases() {
    using midi::pack;
    static const std::vector<Case> all = {
        {"piano chord, volume, sustain",
         {{0, pack(midi::ProgramChange, 0, 0)},
          {0, pack(midi::ControlChange, 0, 7, 110)},
          {0, pack(midi::NoteOn, 0, 60, 90)},
          {0, pack(midi::NoteOn, 0, 64, 80)},
          {0, pack(midi::NoteOn, 0, 67, 70)},
          {150, pack(midi::ControlChange, 0, 64, 127)},
          {250, pack(midi::NoteOff, 0, 60)},
          {250, pack(midi::NoteOff, 0, 64)},
          {250, pack(midi::NoteOn, 0, 67, 0)},
          {450, pack(midi::ControlChange, 0, 64, 0)}},
         700},
        {"organ, bend and pressure",
         {{0, pack(midi::ProgramChange, 0, 19)},
          {10, pack(midi::NoteOn, 0, 62, 100)},
          {120, pack(midi::PitchBend, 0, 0, 80)},
          {200, pack(midi::ChannelPressure, 0, 60)},
          {300, pack(midi::NoteOff, 0, 62)}},
         600},
        {"drums, panned",
         {{0, pack(midi::ControlChange, midi::kDrumChannel, 10, 20)},
          {0, pack(midi::NoteOn, midi::kDrumChannel, 36, 127)},
          {90, pack(midi::NoteOn, midi::kDrumChannel, 38, 100)},
          {180, pack(midi::NoteOn, midi::kDrumChannel, 42, 80)}},
         500},
    };
    return all;
}

class EngineTwins : public testing::Test {
protected:
    void SetUp() override {
        soundFont = FluidSynthEngine::systemSoundFont();
        if (soundFont.isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    }
    FluidSynthEngine::Choices choices(FluidSynthEngine::Use use) const {
        return {FluidSynthPort::kDefaultGain, kRate, FluidSynthPort::kDefaultPeriodSize,
                FluidSynthPort::kDefaultPeriods, use};
    }
    QString soundFont;
};

TEST_F(EngineTwins, LiveAndOfflineEnginesRenderTheSameSamples) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        FluidSynthEngine live(choices(FluidSynthEngine::Use::Live));
        FluidSynthEngine offline(choices(FluidSynthEngine::Use::Offline));
        QString why;
        ASSERT_TRUE(live.loadSoundFont(soundFont, &why)) << why.toStdString();
        ASSERT_TRUE(offline.loadSoundFont(soundFont, &why)) << why.toStdString();
        const Sound heard = play(live, c.messages, c.endMs, FluidSynthPort::kDefaultPeriodSize);
        const Sound rendered = play(offline, c.messages, c.endMs, 4096);
        float peak = 0.0f;
        for (float x : heard.left) peak = std::max(peak, std::fabs(x));
        EXPECT_GT(peak, 0.01f) << "the messages sound (above -40 dBFS)";
        EXPECT_EQ(firstDifference(heard.left, rendered.left), -1) << "left differs from this frame on";
        EXPECT_EQ(firstDifference(heard.right, rendered.right), -1) << "right differs from this frame on";
    }
}

TEST_F(EngineTwins, ARenderSoundsAsTheLiveEngineThroughTheLimiter) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        FluidSynthEngine live(choices(FluidSynthEngine::Use::Live));
        QString why;
        ASSERT_TRUE(live.loadSoundFont(soundFont, &why)) << why.toStdString();
        Sound heard = play(live, c.messages, c.endMs, FluidSynthPort::kDefaultPeriodSize);
        PeakLimiter limiter(kRate);
        float* planes[2] = {heard.left.data(), heard.right.data()};
        limiter.apply(planes, 2, static_cast<int>(heard.left.size()));

        std::vector<int16_t> pcm;
        RenderSettings settings;
        settings.soundFont = soundFont;
        settings.sampleRate = kRate;
        const RenderResult r = renderOffline(c.messages, c.endMs, settings, [&](const int16_t* f, int n) {
            pcm.insert(pcm.end(), f, f + 2 * n);
            return true;
        });
        ASSERT_EQ(r.outcome, RenderResult::Outcome::Done) << r.error.toStdString();
        ASSERT_GE(pcm.size(), 2 * heard.left.size()) << "the render holds the melody, then its tail";
        int worst = 0;
        size_t worstAt = 0;
        for (size_t i = 0; i < heard.left.size(); ++i) {
            for (int side = 0; side < 2; ++side) {
                const float x = side == 0 ? heard.left[i] : heard.right[i];
                const int expected = static_cast<int>(std::lrint(x * 32767.0f));
                const int d = std::abs(pcm[2 * i + static_cast<size_t>(side)] - expected);
                if (d > worst) {
                    worst = d;
                    worstAt = i;
                }
            }
        }
        EXPECT_LE(worst, 1) << "16-bit steps apart at frame " << worstAt;
    }
}

}  // namespace
