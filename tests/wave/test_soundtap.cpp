// SPDX-License-Identifier: GPL-3.0-or-later
// The tap on the synthesizer's render callback: what a recording reads is
// what was rendered after it started, every frame once and in order, while
// another thread renders; a reader that falls too far behind is told.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "base/soundtap.h"

namespace {

constexpr int kBlock = 512;

// The frames of `bytes` as (left, right) pairs.
std::vector<std::pair<int16_t, int16_t>> framesOf(const std::vector<char>& bytes) {
    std::vector<std::pair<int16_t, int16_t>> out(bytes.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
        std::memcpy(&out[i].first, bytes.data() + 4 * i, 2);
        std::memcpy(&out[i].second, bytes.data() + 4 * i + 2, 2);
    }
    return out;
}

// A block whose left channel counts up from `from` (as 16-bit values) and
// whose right channel counts down.
struct CountingBlock {
    explicit CountingBlock(int from, int frames = kBlock) : left(frames), right(frames) {
        for (int i = 0; i < frames; ++i) {
            left[i] = static_cast<float>((from + i) % 32768) / 32768.0f;
            right[i] = -left[i];
        }
    }
    void writeTo(SoundTap& tap, int64_t ns) { tap.write(left.data(), right.data(), static_cast<int>(left.size()), ns); }
    std::vector<float> left, right;
};

TEST(SoundTap, ARunHoldsWhatWasRenderedAfterItsStartFromTheNextBlockOn) {
    SoundTap tap;
    std::vector<char> bytes;
    CountingBlock(0).writeTo(tap, 1000);  // before any recording: not kept
    EXPECT_EQ(tap.read(bytes), 0);
    EXPECT_EQ(tap.lastRenderNs(), 1000);

    ASSERT_TRUE(tap.start());
    EXPECT_EQ(tap.firstFrameNs(), -1) << "nothing rendered since the start";
    EXPECT_EQ(tap.read(bytes), 0);
    CountingBlock(100).writeTo(tap, 5000);
    CountingBlock(100 + kBlock).writeTo(tap, 6000);
    EXPECT_EQ(tap.firstFrameNs(), 5000) << "the render time of the run's first block";
    EXPECT_EQ(tap.read(bytes), 2 * kBlock);
    const auto frames = framesOf(bytes);
    ASSERT_EQ(frames.size(), size_t{2 * kBlock});
    for (int i = 0; i < 2 * kBlock; ++i) {
        ASSERT_EQ(frames[i].first, 100 + i) << i;
        ASSERT_EQ(frames[i].second, -(100 + i)) << i;
    }
    bytes.clear();
    EXPECT_EQ(tap.read(bytes), 0) << "each frame is read once";

    // The next run starts afresh: its own first block, none of the old frames.
    tap.stop();
    CountingBlock(7).writeTo(tap, 7000);
    ASSERT_TRUE(tap.start());
    CountingBlock(3000).writeTo(tap, 9000);
    EXPECT_EQ(tap.firstFrameNs(), 9000);
    EXPECT_EQ(tap.read(bytes), kBlock);
    EXPECT_EQ(framesOf(bytes).front().first, 3000);
    tap.stop();
}

TEST(SoundTap, SamplesBecomeSixteenBitsAsTheSoundServerMakesThem) {
    const struct {
        float in;
        int16_t out;
    } cases[] = {{0.0f, 0},       {1.0f, 32767},     {-1.0f, -32768},         {1.7f, 32767},
                 {-3.0f, -32768}, {0.8414f, 27571}, {-0.25f, -8192},         {0.5f, 16384},
                 {12777.4f / 32768.0f, 12777}, {12777.6f / 32768.0f, 12778}, {0.4f / 32768.0f, 0}};
    SoundTap tap;
    ASSERT_TRUE(tap.start());
    std::vector<float> left, right;
    for (const auto& c : cases) {
        left.push_back(c.in);
        right.push_back(c.in);
    }
    tap.write(left.data(), right.data(), static_cast<int>(left.size()), 1);
    std::vector<char> bytes;
    ASSERT_EQ(tap.read(bytes), static_cast<int64_t>(std::size(cases)));
    const auto frames = framesOf(bytes);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(frames[i].first, cases[i].out) << cases[i].in;
        EXPECT_EQ(frames[i].second, cases[i].out) << cases[i].in;
    }
}

TEST(SoundTap, OneRecordingAtATime) {
    SoundTap tap;
    ASSERT_TRUE(tap.start());
    EXPECT_FALSE(tap.start()) << "a second reader while the first holds it";
    tap.stop();
    EXPECT_TRUE(tap.start());
    tap.stop();
}

TEST(SoundTap, AReaderThatFallsTooFarBehindLosesTheRunAndTheNextRunIsWhole) {
    SoundTap tap;
    ASSERT_TRUE(tap.start());
    const int blocks = static_cast<int>(SoundTap::kCapacity / kBlock);
    for (int b = 0; b < blocks; ++b) CountingBlock(b * kBlock).writeTo(tap, b);
    EXPECT_FALSE(tap.overflowed()) << "the ring holds exactly its capacity";
    CountingBlock(0).writeTo(tap, blocks);
    EXPECT_TRUE(tap.overflowed());
    std::vector<char> bytes;
    EXPECT_EQ(tap.read(bytes), static_cast<int64_t>(SoundTap::kCapacity)) << "what came before the loss is kept";
    CountingBlock(0).writeTo(tap, blocks + 1);
    bytes.clear();
    EXPECT_EQ(tap.read(bytes), 0) << "nothing after a hole: the run has ended";
    tap.stop();

    ASSERT_TRUE(tap.start());
    CountingBlock(42).writeTo(tap, 1);
    EXPECT_FALSE(tap.overflowed());
    EXPECT_EQ(tap.read(bytes), kBlock);
    EXPECT_EQ(framesOf(bytes).front().first, 42);
}

// The audio thread renders blocks of every size while the reader reads at
// odd moments and stops and starts runs: each run holds a gapless stretch of
// the rendered count, beginning at a block's start.
TEST(SoundTap, WhileAnotherThreadRendersEveryRunIsGaplessAndInOrder) {
    SoundTap tap;
    std::atomic<bool> done{false};
    std::atomic<int64_t> rendered{0};
    // The reader has everything rendered up to here; the audio thread keeps
    // within half the ring of it, so that a reader put to sleep by a busy
    // machine loses nothing.
    std::atomic<int64_t> readUpTo{INT64_MAX / 2};
    std::thread audio([&] {
        int64_t next = 0;
        int size = 1;
        std::vector<float> left(4096), right(4096);
        while (!done.load()) {
            size = size % 997 + 61;  // odd block sizes that wrap the ring at odd places
            for (int i = 0; i < size; ++i) {
                left[i] = static_cast<float>((next + i) % 32768) / 32768.0f;
                right[i] = -left[i];
            }
            while (next - readUpTo.load() > static_cast<int64_t>(SoundTap::kCapacity / 2) && !done.load()) {
                std::this_thread::yield();
            }
            tap.write(left.data(), right.data(), size, next);  // the "time" is the block's first frame
            next += size;
            rendered.store(next);
        }
    });
    for (int run = 0; run < 8; ++run) {
        readUpTo = rendered.load();
        ASSERT_TRUE(tap.start());
        std::vector<char> bytes;
        const int64_t until = rendered.load() + 400000;  // beyond the ring's capacity
        while (rendered.load() < until) {
            const int64_t upTo = rendered.load();
            tap.read(bytes);
            readUpTo = upTo;
            std::this_thread::sleep_for(std::chrono::microseconds(100 * (run % 4)));
        }
        tap.read(bytes);
        ASSERT_FALSE(tap.overflowed()) << "run " << run;
        const int64_t first = tap.firstFrameNs();
        const auto frames = framesOf(bytes);
        ASSERT_GE(frames.size(), size_t{390000}) << "run " << run;
        for (size_t i = 0; i < frames.size(); ++i) {
            const int expected = static_cast<int>((first + static_cast<int64_t>(i)) % 32768);
            ASSERT_EQ(frames[i].first, expected) << "run " << run << ", frame " << i;
            ASSERT_EQ(frames[i].second, -expected) << "run " << run << ", frame " << i;
        }
        readUpTo = INT64_MAX / 2;
        tap.stop();
    }
    done = true;
    audio.join();
}

}  // namespace
