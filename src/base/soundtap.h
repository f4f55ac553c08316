// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// What the synthesizer renders, handed sample for sample from its audio thread
// to one reader on another thread (the wave recorder): 16-bit stereo frames in
// a fixed ring, and the monotonic time at which the first block of a run was
// rendered.
//
// The audio thread calls write() for every block it renders, after the
// limiter: it copies only while a run is on, and it neither allocates, locks
// nor enters the kernel. One reader at a time starts a run, reads it and
// stops it; frames rendered before the start are not in the run.
class SoundTap {
public:
    // Frames the ring holds: about six seconds at 44100. A reader that falls
    // further behind loses the run (overflowed()).
    static constexpr uint64_t kCapacity = uint64_t{1} << 18;

    SoundTap() = default;
    SoundTap(const SoundTap&) = delete;
    SoundTap& operator=(const SoundTap&) = delete;

    // Nanoseconds on the monotonic clock (CLOCK_MONOTONIC, read without
    // entering the kernel): the time base of renders and recordings.
    static int64_t nowNs() noexcept;

    // ---- the audio thread ----
    // One rendered block: `frames` frames of the two channels, rendered at
    // `renderNs` (taken as the render began). `right` may equal `left`.
    void write(const float* left, const float* right, int frames, int64_t renderNs) noexcept;

    // ---- the owner of the synthesizer's output (the GUI thread) ----
    // The output opened at `rate` frames per second: rendering starts.
    void outputOpened(int rate) noexcept;
    // The output closed, its thread has ended: nothing more is rendered.
    void outputClosed() noexcept;
    // The output went away (its sound server ended): a run in progress lost
    // its sound from here on, and one started before outputReturned() has
    // none. Safe on any thread.
    void outputInterrupted() noexcept;
    void outputReturned() noexcept;
    // Called as a run starts, on the reader's thread: an output that rests
    // while nothing sounds renders again. Null for none.
    void setWakeUp(void (*wakeUp)(void*), void* data) noexcept {
        wakeUp_ = wakeUp;
        wakeUpData_ = data;
    }
    // A reader holds the tap: every block rendered must reach it in time.
    bool claimed() const noexcept { return claimed_.load(std::memory_order_acquire); }

    // ---- the reader ----
    // Starts a run with the next block rendered; false while another reader
    // holds the tap.
    bool start();
    // Ends the run; the tap is free for the next one.
    void stop() noexcept;
    // Appends to `out` the frames of the run that came since the last call,
    // as interleaved 16-bit samples in host order; returns how many frames.
    int64_t read(std::vector<char>& out);
    // When the run's first frame was rendered, on nowNs(); -1 until it was.
    int64_t firstFrameNs() const noexcept;
    // The reader fell more than kCapacity behind: the run lost sound and
    // nothing more comes in it.
    bool overflowed() const noexcept;
    // The output went away during the run, or was away as it started.
    bool interrupted() const noexcept {
        return claimed_.load(std::memory_order_acquire) && interrupted_.load(std::memory_order_acquire);
    }
    // When the synthesizer last rendered a block, on nowNs().
    int64_t lastRenderNs() const noexcept { return lastRenderNs_.load(std::memory_order_acquire); }
    bool outputOpen() const noexcept { return outputOpen_.load(std::memory_order_acquire); }
    // Frames per second of what the synthesizer renders.
    int rate() const noexcept { return rate_.load(std::memory_order_acquire); }

private:
    // Idle: write() copies nothing. Armed: a reader waits for the next block,
    // which opens the run. Running: write() copies, the reader reads.
    enum State : int { Idle, Armed, Running };

    std::unique_ptr<int16_t[]> ring_;  // kCapacity frames, made by the first start()
    std::atomic<int> state_{Idle};
    std::atomic<bool> claimed_{false};    // a reader holds the tap
    std::atomic<uint64_t> writeIndex_{0};  // frames written since the tap was made
    std::atomic<uint64_t> readIndex_{0};   // the run's frames read; the audio thread sets it as a run opens
    std::atomic<int64_t> firstNs_{-1};
    std::atomic<bool> overflow_{false};
    std::atomic<bool> interrupted_{false};  // set again as a reader starts a run
    std::atomic<bool> outputAway_{false};
    std::atomic<int64_t> lastRenderNs_{-1};
    std::atomic<bool> outputOpen_{false};
    std::atomic<int> rate_{44100};
    void (*wakeUp_)(void*) = nullptr;  // set by the output's owner, on the reader's thread
    void* wakeUpData_ = nullptr;

    static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free);
};
