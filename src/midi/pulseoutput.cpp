// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/pulseoutput.h"

#include "base/soundtap.h"

#include <pulse/error.h>
#include <pulse/pulseaudio.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

int largestPeriod(PulseOutput::Buffer start) {
    int largest = std::max(start.periodSize, PulseOutput::kRestBuffer.periodSize);
    for (const PulseOutput::Buffer& b : PulseOutput::kLadder) largest = std::max(largest, b.periodSize);
    return largest;
}

void done(pa_operation* o) {
    if (o) pa_operation_unref(o);
}

// The stream holds `periods` periods and is asked for one at a time; the
// server chooses the rest. With "adjust latency" it keeps about (periods - 2)
// / 2 periods in its sink: two periods leave the sink nothing and make the
// server wake far more often.
pa_buffer_attr bufferAttr(PulseOutput::Buffer b) {
    const auto period = static_cast<uint32_t>(b.periodSize * 2 * sizeof(float));
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(b.periods) * period;
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = period;
    attr.fragsize = static_cast<uint32_t>(-1);
    return attr;
}

}  // namespace

// The loop's thread, locked: a message came while the stream rested.
struct PulseOutputWake {
    static void woken(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
        auto* out = static_cast<PulseOutput*>(self);
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = ::read(fd, &count, sizeof count);
        if (out->resting_.load(std::memory_order_acquire) && out->playing_) out->leaveRest();
    }
};

PulseOutput::PulseOutput(RenderFunction render, QuietFunction quiet, void* data, Buffer start, bool adaptive)
    : render_(render), quiet_(quiet), data_(data), adaptive_(adaptive), periodSize_(start.periodSize),
      periods_(start.periods), left_(static_cast<size_t>(largestPeriod(start))),
      right_(static_cast<size_t>(largestPeriod(start))) {
    if (adaptive_) {
        // The first rung at least as large as the start.
        const int bytes = start.periodSize * start.periods;
        while (rung_ + 1 < int(std::size(kLadder)) && kLadder[rung_].periodSize * kLadder[rung_].periods < bytes) ++rung_;
    }
}

PulseOutput::~PulseOutput() {
    if (loop_) pa_threaded_mainloop_stop(loop_);
    if (stream_) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    if (wakeEvent_) pa_threaded_mainloop_get_api(loop_)->io_free(wakeEvent_);
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    if (loop_) pa_threaded_mainloop_free(loop_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool PulseOutput::start(QString& why) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    loop_ = pa_threaded_mainloop_new();
    if (wakeFd_ < 0 || !loop_) {
        why = wakeFd_ < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("out of memory");
        return false;
    }
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Vemo Piano And Drum");
    if (!context_) {
        why = QStringLiteral("out of memory");
        return false;
    }
    pa_context_set_state_callback(context_, &PulseOutput::contextState, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0 ||
        pa_threaded_mainloop_start(loop_) < 0) {
        why = QString::fromLocal8Bit(pa_strerror(pa_context_errno(context_)));
        return false;
    }
    pa_threaded_mainloop_lock(loop_);
    const bool ok = connect(why);
    pa_threaded_mainloop_unlock(loop_);
    return ok;
}

// With the loop locked.
bool PulseOutput::connect(QString& why) {
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY) break;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            why = QString::fromLocal8Bit(pa_strerror(pa_context_errno(context_)));
            return false;
        }
        pa_threaded_mainloop_wait(loop_);
    }
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    wakeEvent_ = api->io_new(api, wakeFd_, PA_IO_EVENT_INPUT, &PulseOutputWake::woken, this);
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kSampleRate, 2};
    stream_ = pa_stream_new(context_, "Vemo Piano And Drum", &spec, nullptr);
    if (!stream_ || !wakeEvent_) {
        why = QString::fromLocal8Bit(pa_strerror(pa_context_errno(context_)));
        return false;
    }
    pa_stream_set_state_callback(stream_, &PulseOutput::streamState, this);
    pa_stream_set_write_callback(stream_, &PulseOutput::writable, this);
    pa_stream_set_underflow_callback(stream_, &PulseOutput::underflow, this);
    const pa_buffer_attr attr = bufferAttr(buffer());
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        why = QString::fromLocal8Bit(pa_strerror(pa_context_errno(context_)));
        return false;
    }
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(stream_);
        if (state == PA_STREAM_READY) return true;
        if (!PA_STREAM_IS_GOOD(state)) {
            why = QString::fromLocal8Bit(pa_strerror(pa_context_errno(context_)));
            return false;
        }
        pa_threaded_mainloop_wait(loop_);
    }
}

PulseOutput::Buffer PulseOutput::buffer() const {
    return {periodSize_.load(std::memory_order_acquire), periods_.load(std::memory_order_acquire)};
}

// With the loop locked: asks the server for `b`. Its next requests follow it.
void PulseOutput::setBuffer(Buffer b) {
    const pa_buffer_attr attr = bufferAttr(b);
    done(pa_stream_set_buffer_attr(stream_, &attr, nullptr, nullptr));
}

void PulseOutput::resume() {
    pa_threaded_mainloop_lock(loop_);
    if (stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY) {
        // Nothing sounds at power ON: the stream starts at rest, so that the
        // first note flushes the silence it queued meanwhile and sounds at once.
        playing_ = true;
        resting_.store(true, std::memory_order_seq_cst);
        rest();
        done(pa_stream_flush(stream_, nullptr, nullptr));
        done(pa_stream_cork(stream_, 0, nullptr, nullptr));
    }
    pa_threaded_mainloop_unlock(loop_);
}

void PulseOutput::suspend() {
    pa_threaded_mainloop_lock(loop_);
    playing_ = false;
    resting_.store(false, std::memory_order_seq_cst);
    // Silent at once: the flush drops what the stream and the sink hold,
    // then the stream corks until the next ON, waking no one meanwhile.
    if (stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY) {
        done(pa_stream_flush(stream_, nullptr, nullptr));
        done(pa_stream_cork(stream_, 1, nullptr, nullptr));
    }
    pa_threaded_mainloop_unlock(loop_);
}

void PulseOutput::excuseStall() noexcept {
    excusedUntilNs_.store(SoundTap::nowNs() + kExcuseNs, std::memory_order_release);
}

void PulseOutput::wake() noexcept {
    started_.fetch_add(1, std::memory_order_seq_cst);
    if (!resting_.load(std::memory_order_seq_cst)) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}


// With the loop locked: back to the playing buffer. The silence queued at
// rest is dropped, so that the note that woke the stream is heard at once,
// whatever the buffer, unless a recording takes every frame rendered: its
// take must not lose any, and the queue then shrinks as it plays.
void PulseOutput::leaveRest() {
    resting_.store(false, std::memory_order_seq_cst);
    if (smallerThanRest()) setBuffer(buffer());
    if (quiet_(data_) != Quiet::Recording) done(pa_stream_flush(stream_, nullptr, nullptr));
}

// The server wants `bytes` more.
void PulseOutput::writable(pa_stream*, size_t bytes, void* self) {
    static_cast<PulseOutput*>(self)->writeSome(bytes);
}

// With the loop locked: renders `bytes` a period at a time (silence while the
// power is OFF), then lets the stream rest when nothing sounds.
void PulseOutput::writeSome(size_t bytes) {
    const uint64_t startedBefore = started_.load(std::memory_order_seq_cst);
    const int period = std::max(periodSize_.load(std::memory_order_relaxed), kRestBuffer.periodSize);
    while (bytes >= kFrameBytes) {
        const int frames = static_cast<int>(std::min<size_t>(bytes / kFrameBytes, size_t(period)));
        size_t size = static_cast<size_t>(frames) * kFrameBytes;
        void* buffer = nullptr;
        if (pa_stream_begin_write(stream_, &buffer, &size) < 0 || !buffer || size < kFrameBytes) return;
        const int n = std::min(frames, static_cast<int>(size / kFrameBytes));
        auto* frames2 = static_cast<float*>(buffer);
        if (playing_) {
            std::fill_n(left_.begin(), n, 0.0f);
            std::fill_n(right_.begin(), n, 0.0f);
            float* channels[2] = {left_.data(), right_.data()};
            render_(data_, n, 0, nullptr, 2, channels);
            for (int i = 0; i < n; ++i) {
                frames2[2 * i] = left_[static_cast<size_t>(i)];
                frames2[2 * i + 1] = right_[static_cast<size_t>(i)];
            }
        } else {
            std::fill_n(frames2, 2 * n, 0.0f);
        }
        if (pa_stream_write(stream_, buffer, static_cast<size_t>(n) * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            return;
        }
        bytes -= static_cast<size_t>(n) * kFrameBytes;
    }
    // A note that started after the render began either shows in the count
    // or finds `resting_` set and wakes the stream.
    if (!playing_ || resting_.load(std::memory_order_relaxed)) return;
    if (quiet_(data_) != Quiet::Yes) return;
    resting_.store(true, std::memory_order_seq_cst);
    if (started_.load(std::memory_order_seq_cst) != startedBefore) {
        resting_.store(false, std::memory_order_seq_cst);
        return;
    }
    rest();
}

// With the loop locked, `resting_` set: a buffer smaller than the resting one
// grows to it.
void PulseOutput::rest() {
    if (smallerThanRest()) setBuffer(kRestBuffer);
}

bool PulseOutput::smallerThanRest() const {
    const Buffer b = buffer();
    return b.periodSize * b.periods < kRestBuffer.periodSize * kRestBuffer.periods;
}

// The server played all the stream held and had nothing more: the render
// fell behind. An adaptive buffer grows one rung for good.
void PulseOutput::underflow(pa_stream*, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (!out->playing_) return;
    out->underruns_.fetch_add(1, std::memory_order_acq_rel);
    if (SoundTap::nowNs() < out->excusedUntilNs_.load(std::memory_order_acquire)) return;
    out->grow();
}

void PulseOutput::grow() {
    if (!adaptive_ || rung_ + 1 >= int(std::size(kLadder))) return;
    const Buffer b = kLadder[++rung_];
    periodSize_.store(b.periodSize, std::memory_order_release);
    periods_.store(b.periods, std::memory_order_release);
    if (!resting_.load(std::memory_order_acquire)) setBuffer(b);
    std::fprintf(stderr,
                 "vemo-piano: the sound output ran dry; its buffer is now %d periods of %d frames (%.1f ms)\n",
                 b.periods, b.periodSize, 1000.0 * b.periods * b.periodSize / kSampleRate);
}

void PulseOutput::contextState(pa_context* c, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(c))) out->fail(pa_context_errno(c));
    pa_threaded_mainloop_signal(out->loop_, 0);
}

void PulseOutput::streamState(pa_stream* s, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(s))) out->fail(pa_context_errno(out->context_));
    pa_threaded_mainloop_signal(out->loop_, 0);
}

// Once the stream played: the server went away or dropped it.
void PulseOutput::fail(int error) {
    if (!stream_ || pa_stream_get_state(stream_) == PA_STREAM_CREATING) return;
    if (lost_.exchange(true, std::memory_order_acq_rel)) return;
    std::fprintf(stderr, "vemo-piano: the sound server stopped taking the sound: %s\n", pa_strerror(error));
}
