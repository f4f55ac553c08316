// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/soundtap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace {

constexpr uint64_t kMask = SoundTap::kCapacity - 1;
static_assert((SoundTap::kCapacity & kMask) == 0, "the ring's size is a power of two");

// As the sound server (PulseAudio 16) turns the synthesizer's floats into
// 16 bits: scaled by 32768, rounded to the nearest, clamped.
inline int16_t toSample(float v) {
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<int16_t>(std::clamp(std::lrintf(v * 32768.0f), -32768L, 32767L));
}

}  // namespace

int64_t SoundTap::nowNs() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);  // the vDSO answers: no system call
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void SoundTap::write(const float* left, const float* right, int frames, int64_t renderNs) noexcept {
    lastRenderNs_.store(renderNs, std::memory_order_release);
    int state = state_.load(std::memory_order_acquire);
    if (state == Idle || frames <= 0) return;
    // Only this thread moves the write index.
    const uint64_t w = writeIndex_.load(std::memory_order_relaxed);
    if (state == Armed) {
        // This block opens the run. The reader touches none of these until
        // it sees Running; a reader that stopped meanwhile keeps Idle.
        readIndex_.store(w, std::memory_order_relaxed);
        firstNs_.store(renderNs, std::memory_order_relaxed);
        overflow_.store(false, std::memory_order_relaxed);
        if (!state_.compare_exchange_strong(state, Running, std::memory_order_acq_rel)) return;
    }
    if (overflow_.load(std::memory_order_relaxed)) return;  // the run has a hole: nothing more goes in
    const uint64_t r = readIndex_.load(std::memory_order_acquire);
    if (w - r + static_cast<uint64_t>(frames) > kCapacity) {
        overflow_.store(true, std::memory_order_release);
        return;
    }
    int16_t* ring = ring_.get();
    for (int i = 0; i < frames; ++i) {
        const uint64_t at = ((w + static_cast<uint64_t>(i)) & kMask) * 2;
        ring[at] = toSample(left[i]);
        ring[at + 1] = toSample(right[i]);
    }
    writeIndex_.store(w + static_cast<uint64_t>(frames), std::memory_order_release);
}

void SoundTap::outputOpened(int rate) noexcept {
    rate_.store(rate, std::memory_order_release);
    lastRenderNs_.store(nowNs(), std::memory_order_release);
    outputOpen_.store(true, std::memory_order_release);
}

void SoundTap::outputClosed() noexcept { outputOpen_.store(false, std::memory_order_release); }

void SoundTap::outputInterrupted() noexcept {
    outputAway_.store(true, std::memory_order_seq_cst);
    interrupted_.store(true, std::memory_order_seq_cst);
}

void SoundTap::outputReturned() noexcept { outputAway_.store(false, std::memory_order_seq_cst); }

bool SoundTap::start() {
    bool expected = false;
    if (!claimed_.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) return false;
    if (!ring_) ring_ = std::make_unique<int16_t[]>(kCapacity * 2);
    interrupted_.store(outputAway_.load(std::memory_order_seq_cst), std::memory_order_seq_cst);
    // The ring is made before the audio thread can see Armed.
    state_.store(Armed, std::memory_order_release);
    if (wakeUp_) wakeUp_(wakeUpData_);
    return true;
}

void SoundTap::stop() noexcept {
    state_.store(Idle, std::memory_order_release);
    claimed_.store(false, std::memory_order_release);
}

int64_t SoundTap::read(std::vector<char>& out) {
    if (state_.load(std::memory_order_acquire) != Running) return 0;
    const uint64_t r = readIndex_.load(std::memory_order_relaxed);
    const uint64_t w = writeIndex_.load(std::memory_order_acquire);
    if (w == r) return 0;
    const uint64_t frames = w - r;
    constexpr size_t kFrameBytes = 2 * sizeof(int16_t);
    const size_t old = out.size();
    out.resize(old + frames * kFrameBytes);
    const uint64_t first = std::min(frames, kCapacity - (r & kMask));
    std::memcpy(out.data() + old, ring_.get() + (r & kMask) * 2, first * kFrameBytes);
    if (first < frames) std::memcpy(out.data() + old + first * kFrameBytes, ring_.get(), (frames - first) * kFrameBytes);
    // The audio thread may write over these frames from here on.
    readIndex_.store(w, std::memory_order_release);
    return static_cast<int64_t>(frames);
}

int64_t SoundTap::firstFrameNs() const noexcept {
    if (state_.load(std::memory_order_acquire) != Running) return -1;
    return firstNs_.load(std::memory_order_relaxed);
}

bool SoundTap::overflowed() const noexcept {
    return state_.load(std::memory_order_acquire) == Running && overflow_.load(std::memory_order_acquire);
}
