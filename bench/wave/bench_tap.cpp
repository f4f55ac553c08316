// SPDX-License-Identifier: GPL-3.0-or-later
// What the wave recorder's tap adds to the synthesizer's audio thread: one
// call per rendered block of 512 frames (the output's period), as the render
// callback makes it, with no recording (it only notes the time) and while a
// recording reads the ring. No sound server needed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "base/soundtap.h"

namespace {

constexpr int kBlock = 512;
constexpr double kBlockNs = 1e9 * kBlock / 44100.0;  // the real time one block lasts

void BM_TapPerBlock(benchmark::State& state) {
    const bool recording = state.range(0) != 0;
    SoundTap tap;
    std::vector<float> left(kBlock), right(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        left[i] = 0.6f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * i / 44100.0));
        right[i] = -left[i];
    }
    tap.outputOpened(44100);
    if (recording && !tap.start()) {
        state.SkipWithError("the tap would not start");
        return;
    }
    std::vector<char> taken;
    taken.reserve(SoundTap::kCapacity * 4);
    int blocks = 0;
    for (auto _ : state) {
        // As the render callback does: the time, then the block after the limiter.
        tap.write(left.data(), right.data(), kBlock, SoundTap::nowNs());
        if (recording && ++blocks % 128 == 0) {
            // The reader's share (the GUI thread's) is not the audio thread's.
            state.PauseTiming();
            taken.clear();
            tap.read(taken);
            state.ResumeTiming();
        }
    }
    if (tap.overflowed()) state.SkipWithError("the ring overflowed: the figure would not be the copy's");
    // The real time a block lasts: the time per block divided by it is the
    // share of the audio thread's period the tap takes.
    state.counters["block_real_time_ns"] = kBlockNs;
    state.SetLabel(recording ? "recording" : "no recording");
}
BENCHMARK(BM_TapPerBlock)->ArgName("recording")->Arg(0)->Arg(1);

}  // namespace
