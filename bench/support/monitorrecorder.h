// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The monitor of the test server's null sink ("vemo_null"), recorded by the
// benchmark's own libpulse stream, mono float, so that a sound is timed where
// every subject's sound meets: in the sink, after the program's output
// buffer and the server's mixing.
//
// The stream reads fragments of 10 ms, so that the recorder does not drive
// the sink to a shorter latency than the subjects get, on a SCHED_FIFO
// thread. A fragment that came back at time A, ending at sample E, says that
// sample i, if the sink made samples at its steady rate, was due by
// A - (E - i) / rate at the latest. A sample's time is the earliest such
// bound among the fragments of the 200 ms from its own on (the lower envelope
// of the arrival stamps), so a late read never moves a sample later. Taking
// only the fragments after the sample keeps that true where the server drops
// some of the stream (PipeWire loses a quantum now and then when a cycle runs
// late on a busy machine): the sound recorded before a drop is never dated by
// the fragments after it. The time is the sample's place on the sink's steady
// clock: the null sink mixes a little ahead of it (up to its latency, which
// is printed), and a sound card would play the sample that latency after it.
//
// Header-only (libpulse-simple), for the benchmarks that time a sound.
#include <pthread.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace monitor {

using Clock = std::chrono::steady_clock;
inline constexpr int kRate = 44100;
// Frames per read: 10 ms, longer than the sink's latency.
inline constexpr int kFragment = 441;
// About -50 dBFS: a note has started (the program's Church Organ gets there
// 1.1 ms after its first sample at the program's gain).
inline constexpr float kSoundThreshold = 0.003f;
// -100 dBFS: nothing at all sounds, not even a tail.
inline constexpr float kQuiet = 1e-5f;

inline void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
inline double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

class Recorder {
public:
    // Keeps the last `keepSeconds` of sound.
    explicit Recorder(int keepSeconds = 180) : keep_(static_cast<size_t>(keepSeconds) * kRate) {}
    ~Recorder() { stop(); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool start(const char* client) {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kRate, 1};
        pa_buffer_attr attr;
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = kFragment * sizeof(float);
        int error = 0;
        pa_ = pa_simple_new(nullptr, client, PA_STREAM_RECORD, "vemo_null.monitor", "monitor", &spec, nullptr, &attr,
                            &error);
        if (!pa_) {
            std::fprintf(stderr, "%s: cannot record the monitor: %s\n", client, pa_strerror(error));
            return false;
        }
        epoch_ = Clock::now();
        running_ = true;
        thread_ = std::thread([this] { run(); });
        sched_param p{};
        p.sched_priority = 70;
        realtime_ = pthread_setschedparam(thread_.native_handle(), SCHED_FIFO, &p) == 0;
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (end() < kWindow * kFragment && Clock::now() < until) sleepMs(5);
        return end() >= kWindow * kFragment;
    }
    void stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        if (pa_) pa_simple_free(pa_);
        pa_ = nullptr;
    }
    bool realtime() const { return realtime_; }

    // One past the last sample recorded (counted from the start).
    long end() const { return end_.load(); }

    // The time sample `i` was due, at the latest; best once the 200 ms after
    // it have been recorded (msFrom waits for them).
    Clock::time_point timeOf(long i) {
        std::lock_guard<std::mutex> lock(mutex_);
        return epoch_ + toDuration(secondsOf(i));
    }
    // The first sample due at `t` or later (past the end: where it will be).
    long indexAt(Clock::time_point t) {
        std::lock_guard<std::mutex> lock(mutex_);
        const double at = std::chrono::duration<double>(t - epoch_).count();
        const long fragments = base_ / kFragment + static_cast<long>(bounds_.size());
        for (long k = fragments - 1; k >= base_ / kFragment; --k) {
            const long first = k * kFragment;
            const double t0 = secondsOf(first);
            if (t0 <= at) return first + static_cast<long>(std::ceil((at - t0) * kRate));
        }
        return base_;
    }
    // Samples [from, to) as far as they are kept and recorded; returns the
    // index of the first one copied.
    long copy(long from, long to, std::vector<float>& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        from = std::max(from, base_);
        to = std::min(to, base_ + static_cast<long>(samples_.size()));
        out.clear();
        if (to > from) out.assign(samples_.begin() + (from - base_), samples_.begin() + (to - base_));
        return from;
    }

    // The first sample from `from` on above `threshold`, among those recorded;
    // nothing when none is there yet. `from` moves past what was searched.
    std::optional<long> findSound(long& from, float threshold = kSoundThreshold) {
        std::vector<float> s;
        const long at = copy(from, end(), s);
        for (size_t i = 0; i < s.size(); ++i)
            if (std::fabs(s[i]) > threshold) return at + static_cast<long>(i);
        from = std::max(from, at + static_cast<long>(s.size()));
        return std::nullopt;
    }
    // Milliseconds from `t` to sample `i`, once the 200 ms after `i` are in
    // (at most 2 s of waiting).
    double msFrom(Clock::time_point t, long i) {
        const auto until = Clock::now() + std::chrono::seconds(2);
        while (end() < i + kWindow * kFragment && Clock::now() < until) sleepMs(5);
        return std::chrono::duration<double, std::milli>(timeOf(i) - t).count();
    }

    // Milliseconds from `t` to the first sample after it above `threshold`,
    // waiting up to `timeoutMs` for it; nothing when none came.
    std::optional<double> onsetAfter(Clock::time_point t, int timeoutMs, float threshold = kSoundThreshold) {
        long from = indexAt(t);
        const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (const auto i = findSound(from, threshold)) return msFrom(t, *i);
            if (Clock::now() >= until) return std::nullopt;
            sleepMs(2);
        }
    }
    // The loudest sample heard between `a` and `b`, and its index.
    float peak(Clock::time_point a, Clock::time_point b, long* where = nullptr) {
        std::vector<float> s;
        const long at = copy(indexAt(a), indexAt(b), s);
        float m = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            if (std::fabs(s[i]) <= m) continue;
            m = std::fabs(s[i]);
            if (where) *where = at + static_cast<long>(i);
        }
        return m;
    }
    // Whether the last `ms` recorded were below `level`.
    bool silentFor(int ms, float level = kSoundThreshold) {
        std::vector<float> s;
        const long last = end();
        copy(last - long(kRate) * ms / 1000, last, s);
        return std::all_of(s.begin(), s.end(), [level](float v) { return std::fabs(v) < level; });
    }
    // Waits until the last `ms` were below `level` (at most `timeoutMs`).
    bool waitForSilence(int ms, int timeoutMs, float level = kSoundThreshold) {
        const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < until) {
            sleepMs(20);
            if (silentFor(ms, level)) return true;
        }
        return false;
    }

private:
    // Fragments after a sample that date it: 200 ms.
    static constexpr long kWindow = 20;

    static Clock::duration toDuration(double seconds) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }
    // Seconds from epoch_ to the time sample `i` was due, at the latest; locked.
    double secondsOf(long i) const {
        if (bounds_.empty()) return double(i) / kRate;
        const long firstFragment = base_ / kFragment;
        const long k = std::clamp(i / kFragment, firstFragment, firstFragment + static_cast<long>(bounds_.size()) - 1);
        double bound = INFINITY;
        for (long f = k; f < k + kWindow && f - firstFragment < static_cast<long>(bounds_.size()); ++f)
            bound = std::min(bound, bounds_[static_cast<size_t>(f - firstFragment)]);
        return bound + double(i) / kRate;
    }

    void run() {
        std::vector<float> buf(kFragment);
        long total = 0;
        while (running_) {
            int error = 0;
            if (pa_simple_read(pa_, buf.data(), buf.size() * sizeof(float), &error) < 0) break;
            const double arrived = std::chrono::duration<double>(Clock::now() - epoch_).count();
            total += kFragment;
            std::lock_guard<std::mutex> lock(mutex_);
            samples_.insert(samples_.end(), buf.begin(), buf.end());
            // Sample i was due by arrived - (total - i) / rate.
            bounds_.push_back(arrived - double(total) / kRate);
            while (samples_.size() > keep_ + kRate) {
                samples_.erase(samples_.begin(), samples_.begin() + kRate);
                bounds_.erase(bounds_.begin(), bounds_.begin() + kRate / kFragment);
                base_ += kRate;
            }
            end_.store(total);
        }
    }

    const size_t keep_;
    pa_simple* pa_ = nullptr;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<long> end_{0};
    bool realtime_ = false;
    Clock::time_point epoch_;
    std::mutex mutex_;
    std::deque<float> samples_;
    std::deque<double> bounds_;  // one a fragment: the time of its sample 0, at the latest, from epoch_
    long base_ = 0;              // the index of samples_.front(), a whole number of fragments
};

}  // namespace monitor
