// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/pulseoutput.h"

#include "base/soundtap.h"

#include <pulse/error.h>
#include <pulse/pulseaudio.h>
#include <pulse/timeval.h>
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
        // While the server is away the new stream starts at rest anyway.
        if (out->resting_.load(std::memory_order_acquire) && out->playing_ && out->streamReady()) out->leaveRest();
    }
};

PulseOutput::PulseOutput(RenderFunction render, QuietFunction quiet, ServerFunction server, void* data, Buffer start,
                         bool adaptive, int awayLimitMs)
    : render_(render), quiet_(quiet), server_(server), data_(data), adaptive_(adaptive), periodSize_(start.periodSize),
      periods_(start.periods), left_(static_cast<size_t>(largestPeriod(start))),
      right_(static_cast<size_t>(largestPeriod(start))), awayLimitNs_(int64_t{std::max(0, awayLimitMs)} * 1000000) {
    if (adaptive_) {
        // The first rung at least as large as the start.
        const int bytes = start.periodSize * start.periods;
        while (rung_ + 1 < int(std::size(kLadder)) && kLadder[rung_].periodSize * kLadder[rung_].periods < bytes) ++rung_;
    }
}

PulseOutput::~PulseOutput() {
    connection_.stopLoop();
    // The loop's thread has ended: nothing runs the callbacks any more.
    dropConnection();
    if (wakeEvent_) pa_threaded_mainloop_get_api(connection_.loop())->io_free(wakeEvent_);
    if (retryEvent_) pa_threaded_mainloop_get_api(connection_.loop())->time_free(retryEvent_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

// The stream and its connection go, their callbacks first. With the loop
// locked, or its thread ended; never from their own callbacks.
void PulseOutput::dropConnection() {
    if (stream_) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    connection_.drop();
}

void PulseOutput::describeTheProgram() {
    const char* const props[][2] = {
        {"PULSE_PROP_OVERRIDE_application.icon_name", "vemo-piano"},
        {"PULSE_PROP_media.role", "music"},
    };
    for (const auto& p : props) {
        if (!qEnvironmentVariableIsSet(p[0])) qputenv(p[0], p[1]);
    }
}

bool PulseOutput::start(QString& why) {
    describeTheProgram();
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!connection_.startLoop(&why)) return false;
    connection_.lock();
    const bool ok = connection_.connect(true, &PulseOutput::contextState, this, &why) && connect(why);
    connection_.unlock();
    return ok;
}

// With the loop locked.
bool PulseOutput::connect(QString& why) {
    if (!connection_.waitReady(&why)) return false;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(connection_.loop());
    wakeEvent_ = api->io_new(api, wakeFd_, PA_IO_EVENT_INPUT, &PulseOutputWake::woken, this);
    if (!wakeEvent_ || !makeStream()) {
        why = QString::fromLocal8Bit(pa_strerror(pa_context_errno(connection_.context())));
        return false;
    }
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(stream_);
        if (state == PA_STREAM_READY) {
            established_ = true;
            return true;
        }
        if (!PA_STREAM_IS_GOOD(state)) {
            why = QString::fromLocal8Bit(pa_strerror(pa_context_errno(connection_.context())));
            return false;
        }
        pa_threaded_mainloop_wait(connection_.loop());
    }
}

// With the loop locked and the connection ready: the stream on its way to
// the server; streamState() hears when it is ready. It starts corked, but
// for one made again while the power is ON: that one starts at rest and
// plays as soon as it is ready, as after power ON.
bool PulseOutput::makeStream() {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kSampleRate, 2};
    stream_ = pa_stream_new(connection_.context(), "Vemo Piano And Drum", &spec, nullptr);
    if (!stream_) return false;
    pa_stream_set_state_callback(stream_, &PulseOutput::streamState, this);
    pa_stream_set_write_callback(stream_, &PulseOutput::writable, this);
    pa_stream_set_underflow_callback(stream_, &PulseOutput::underflow, this);
    const bool play = established_ && playing_;
    if (play) resting_.store(true, std::memory_order_seq_cst);
    const pa_buffer_attr attr = bufferAttr(play && smallerThanRest() ? kRestBuffer : buffer());
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | (play ? 0 : PA_STREAM_START_CORKED));
    return pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) >= 0;
}

// With the loop locked.
bool PulseOutput::streamReady() const { return stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY; }

PulseOutput::Buffer PulseOutput::buffer() const {
    return {periodSize_.load(std::memory_order_acquire), periods_.load(std::memory_order_acquire)};
}

// With the loop locked: asks the server for `b`. Its next requests follow it.
void PulseOutput::setBuffer(Buffer b) {
    const pa_buffer_attr attr = bufferAttr(b);
    done(pa_stream_set_buffer_attr(stream_, &attr, nullptr, nullptr));
}

void PulseOutput::resume() {
    connection_.lock();
    // While the server is away, the stream that comes back plays; the owner
    // hears again that it is away.
    playing_ = true;
    if (away() && server_) server_(data_, Server::Away);
    if (streamReady()) {
        // Nothing sounds at power ON: the stream starts at rest, so that the
        // first note flushes the silence it queued meanwhile and sounds at once.
        resting_.store(true, std::memory_order_seq_cst);
        rest();
        done(pa_stream_flush(stream_, nullptr, nullptr));
        done(pa_stream_cork(stream_, 0, nullptr, nullptr));
    }
    connection_.unlock();
}

void PulseOutput::suspend() {
    connection_.lock();
    playing_ = false;
    resting_.store(false, std::memory_order_seq_cst);
    // Silent at once: the flush drops what the stream and the sink hold,
    // then the stream corks until the next ON, waking no one meanwhile.
    if (streamReady()) {
        done(pa_stream_flush(stream_, nullptr, nullptr));
        done(pa_stream_cork(stream_, 1, nullptr, nullptr));
    }
    connection_.unlock();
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

// The loop's thread. Until start() has the stream, it waits on these; from
// then on a failure is the server going away (or dropping the stream), and a
// connection that becomes ready while it is away makes the stream anew.
void PulseOutput::contextState(pa_context* c, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    const pa_context_state_t state = pa_context_get_state(c);
    if (out->established_) {
        if (!PA_CONTEXT_IS_GOOD(state)) {
            out->serverGone(pa_context_errno(c));
        } else if (state == PA_CONTEXT_READY && out->away() && !out->stream_ && !out->makeStream()) {
            out->serverGone(pa_context_errno(c));
        }
    }
}

void PulseOutput::streamState(pa_stream* s, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    const pa_stream_state_t state = pa_stream_get_state(s);
    if (out->established_) {
        if (!PA_STREAM_IS_GOOD(state)) {
            out->serverGone(pa_context_errno(out->connection_.context()));
        } else if (state == PA_STREAM_READY && out->away()) {
            out->cameBack();
        }
    }
    pa_threaded_mainloop_signal(out->connection_.loop(), 0);
}

// The loop's thread: the server went away or dropped the stream, or a try to
// reach it again failed. The first time, the owner hears of it and the tries
// begin; the connection that failed is dropped by the next try, not here in
// its own callback.
void PulseOutput::serverGone(int error) {
    if (lost_.load(std::memory_order_acquire) || away_.load(std::memory_order_acquire)) return;
    away_.store(true, std::memory_order_release);
    awaySinceNs_ = SoundTap::nowNs();
    attemptNs_ = awaySinceNs_;
    std::fprintf(stderr,
                 "vemo-piano: the sound server went away (%s); the output tries to reach it again every %d ms "
                 "for %.1f s\n",
                 pa_strerror(error), kRetryMs, awayLimitNs_ / 1e9);
    if (server_) server_(data_, Server::Away);
    retryLater();
}

void PulseOutput::retryLater() {
    timeval at{};
    pa_timeval_add(pa_gettimeofday(&at), pa_usec_t{kRetryMs} * PA_USEC_PER_MSEC);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(connection_.loop());
    if (retryEvent_) {
        api->time_restart(retryEvent_, &at);
    } else {
        retryEvent_ = api->time_new(api, &at, &PulseOutput::retry, this);
    }
}

void PulseOutput::retry(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    static_cast<PulseOutput*>(self)->tryAgain();
}

// The loop's thread, every kRetryMs while the server is away. A connection
// still on its way is given a moment more (a busy machine, a server
// starting); one that failed is made anew, until a try made once the limit
// had passed has failed too: a server back within the limit is reached.
void PulseOutput::tryAgain() {
    if (!away()) return;
    const int64_t now = SoundTap::nowNs();
    constexpr int64_t kAttemptNs = 4LL * kRetryMs * 1000000;
    const bool underWay = connection_.good() &&
                          (!stream_ || PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)));
    if (underWay && now - attemptNs_ < kAttemptNs) {
        retryLater();
        return;
    }
    if (attemptNs_ - awaySinceNs_ >= awayLimitNs_) {
        giveUp();
        return;
    }
    dropConnection();
    attemptNs_ = now;
    // The server comes back by itself: none is started here.
    connection_.connect(false, &PulseOutput::contextState, this);
    retryLater();
}

// The loop's thread: the stream is ready on the server that came back. The
// owner silences what was held and what was played meanwhile, before the
// first render; the stream plays at rest, as after power ON, or stays corked
// while OFF.
void PulseOutput::cameBack() {
    away_.store(false, std::memory_order_release);
    if (retryEvent_) {
        pa_threaded_mainloop_get_api(connection_.loop())->time_free(retryEvent_);
        retryEvent_ = nullptr;
    }
    std::fprintf(stderr, "vemo-piano: the sound server is back after %.1f s; the sound plays again\n",
                 (SoundTap::nowNs() - awaySinceNs_) / 1e9);
    if (server_) server_(data_, playing_ ? Server::BackPlaying : Server::Back);
    // The power was switched while the stream was on its way.
    const bool corked = pa_stream_is_corked(stream_) == 1;
    if (playing_ && corked) {
        resting_.store(true, std::memory_order_seq_cst);
        rest();
        done(pa_stream_flush(stream_, nullptr, nullptr));
        done(pa_stream_cork(stream_, 0, nullptr, nullptr));
    } else if (!playing_ && !corked) {
        resting_.store(false, std::memory_order_seq_cst);
        done(pa_stream_flush(stream_, nullptr, nullptr));
        done(pa_stream_cork(stream_, 1, nullptr, nullptr));
    }
}

void PulseOutput::giveUp() {
    lost_.store(true, std::memory_order_release);
    dropConnection();
    if (retryEvent_) {
        pa_threaded_mainloop_get_api(connection_.loop())->time_free(retryEvent_);
        retryEvent_ = nullptr;
    }
    std::fprintf(stderr, "vemo-piano: the sound server stayed away for %.1f s; the sound output gives up\n",
                 (SoundTap::nowNs() - awaySinceNs_) / 1e9);
}
