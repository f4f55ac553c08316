// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wavecapture.h"

#include <SDL.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <mutex>

#include "base/sdlusers.h"
#include "base/soundtap.h"

int64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

uint32_t samplePeak(const char* bytes, size_t count) {
    int32_t low = 0;
    int32_t high = 0;
    for (size_t i = 0; i + 1 < count; i += 2) {
        int16_t sample;
        std::memcpy(&sample, bytes + i, sizeof sample);
        low = std::min<int32_t>(low, sample);
        high = std::max<int32_t>(high, sample);
    }
    return static_cast<uint32_t>(std::max(high, -low));
}

SdlAudio::~SdlAudio() {
    if (up_) sdlusers::stop(SDL_INIT_AUDIO);
}

bool SdlAudio::ensure() {
    if (!up_) up_ = sdlusers::start(SDL_INIT_AUDIO);
    return up_;
}

uint32_t SdlAudio::openDefaultDevice(const WaveFormat& format, bool capture) {
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = format.samplesPerSec;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = 1024;
    want.callback = nullptr;
    return SDL_OpenAudioDevice(nullptr, capture ? 1 : 0, &want, &have, 0);
}

// ---- the sound server's own client --------------------------------------------

void PulseClient::connectSoon() {
    if (!connection_.startLoop()) return;
    connection_.lock();
    // The server went away or never answered: try afresh. Never start a
    // server of its own: where none runs, SDL takes over.
    if (!connection_.good()) connection_.connect(false);
    connection_.unlock();
}

bool PulseClient::ready() {
    connectSoon();
    if (!connection_.loop()) return false;
    connection_.lock();
    const bool ok = connection_.waitReady();
    connection_.unlock();
    return ok;
}

bool PulseClient::sourceExists(const QString& name) {
    if (!ready()) return false;
    struct Answer {
        pa_threaded_mainloop* loop;
        bool found = false;
    } answer{connection_.loop()};
    const QByteArray wanted = name.toUtf8();
    connection_.lock();
    pa_operation* op = pa_context_get_source_info_by_name(
        connection_.context(), wanted.constData(),
        [](pa_context*, const pa_source_info* info, int eol, void* data) {
            auto* a = static_cast<Answer*>(data);
            if (eol == 0 && info) a->found = true;
            pa_threaded_mainloop_signal(a->loop, 0);
        },
        &answer);
    if (op) {
        // Ends when the answer is complete, or with the connection.
        while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(connection_.loop());
        pa_operation_unref(op);
    }
    connection_.unlock();
    return answer.found;
}

namespace {

int64_t framesToNs(int64_t frames, int rate) { return frames * 1000000000 / rate; }

// ---- the sound server's own client --------------------------------------------

// A record stream on one of the server's sources. The server stamps the
// stream with its own clock, so the moment of frame 0 is known from the
// stream's position, however late this process gets to read it.
class PulseCapture final : public CaptureStream {
public:
    // `source` empty: the server's default source.
    PulseCapture(PulseClient& client, QByteArray source) : client_(client), source_(std::move(source)) {}
    ~PulseCapture() override { stop(); }
    PulseCapture(const PulseCapture&) = delete;
    PulseCapture& operator=(const PulseCapture&) = delete;

    bool prepare(const WaveFormat& format) override;
    bool start() override;
    void take(std::vector<char>& out) override;
    int64_t firstFrameNs() const override;
    bool lost() const override { return lost_.load(); }
    void stop() override;

private:
    static void streamChanged(pa_stream* s, void* self);
    static void streamReadable(pa_stream* s, size_t bytes, void* self);
    void readAll(pa_stream* s);
    void dropStream();  // with the loop locked

    PulseClient& client_;
    QByteArray source_;
    pa_stream* stream_ = nullptr;
    pa_sample_spec spec_{};
    std::atomic<bool> lost_{false};

    mutable std::mutex mutex_;  // guards what follows
    std::vector<char> arrived_;
    int64_t firstNs_ = -1;
};

void PulseCapture::streamChanged(pa_stream* s, void* self) {
    auto* me = static_cast<PulseCapture*>(self);
    const pa_stream_state_t st = pa_stream_get_state(s);
    if (st == PA_STREAM_FAILED || st == PA_STREAM_TERMINATED) me->lost_ = true;
}

void PulseCapture::streamReadable(pa_stream* s, size_t, void* self) { static_cast<PulseCapture*>(self)->readAll(s); }

void PulseCapture::readAll(pa_stream* s) {
    for (;;) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(s, &data, &bytes) < 0 || bytes == 0) return;
        const int64_t now = monotonicNs();
        if (data) noteLevel(static_cast<const char*>(data), bytes);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (firstNs_ < 0) {
                // The stream's time is how much the source has captured for it
                // up to now, counted from its frame 0.
                pa_usec_t streamUs = 0;
                const int64_t frameBytes = static_cast<int64_t>(pa_frame_size(&spec_));
                if (pa_stream_get_time(s, &streamUs) == 0 && streamUs > 0) {
                    firstNs_ = now - static_cast<int64_t>(streamUs) * 1000;
                } else {
                    // No timing yet: what waits here was captured just now.
                    const int64_t waiting = static_cast<int64_t>(pa_stream_readable_size(s)) / frameBytes;
                    firstNs_ = now - framesToNs(waiting, static_cast<int>(spec_.rate));
                }
            }
            const char* from = static_cast<const char*>(data);
            if (from) arrived_.insert(arrived_.end(), from, from + bytes);
            else arrived_.insert(arrived_.end(), bytes, '\0');  // a hole in the stream: silence
        }
        pa_stream_drop(s);
    }
}

bool PulseCapture::prepare(const WaveFormat& format) {
    if (format.bitsPerSample != 16) return false;
    spec_.format = PA_SAMPLE_S16NE;
    spec_.rate = static_cast<uint32_t>(format.samplesPerSec);
    spec_.channels = static_cast<uint8_t>(format.channels);
    return pa_sample_spec_valid(&spec_) != 0;
}

void PulseCapture::dropStream() {
    if (!stream_) return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

bool PulseCapture::start() {
    if (!client_.ready()) return false;
    pa_threaded_mainloop_lock(client_.loop());
    dropStream();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        arrived_.clear();
        firstNs_ = -1;
    }
    lost_ = false;
    stream_ = pa_stream_new(client_.context(), "Wave recording", &spec_, nullptr);
    bool ok = stream_ != nullptr;
    if (ok) {
        pa_stream_set_state_callback(stream_, &PulseCapture::streamChanged, this);
        pa_stream_set_read_callback(stream_, &PulseCapture::streamReadable, this);
        // Small fragments keep the sound close behind the clock; the server
        // holds up to its maximum (many seconds) while this process is slow.
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = static_cast<uint32_t>(-1);
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(20 * PA_USEC_PER_MSEC, &spec_));
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                          PA_STREAM_AUTO_TIMING_UPDATE);
        ok = pa_stream_connect_record(stream_, source_.isEmpty() ? nullptr : source_.constData(), &attr, flags) >= 0;
    }
    pa_threaded_mainloop_unlock(client_.loop());
    return ok;
}

void PulseCapture::take(std::vector<char>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (arrived_.empty()) return;
    out.insert(out.end(), arrived_.begin(), arrived_.end());
    arrived_.clear();
}

int64_t PulseCapture::firstFrameNs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return firstNs_;
}

void PulseCapture::stop() {
    if (!stream_) return;
    pa_threaded_mainloop_lock(client_.loop());
    dropStream();
    pa_threaded_mainloop_unlock(client_.loop());
}

// ---- SDL ----------------------------------------------------------------------

// SDL queues what its thread captures and tells nothing of when. While paused
// it throws the sound away, so frame 0 is the sound of the moment the capture
// is resumed; the frames after it are counted against the clock.
class SdlCapture final : public CaptureStream {
public:
    explicit SdlCapture(SdlAudio& sdl) : sdl_(sdl) {}
    ~SdlCapture() override { close(); }
    SdlCapture(const SdlCapture&) = delete;
    SdlCapture& operator=(const SdlCapture&) = delete;

    bool prepare(const WaveFormat& format) override {
        close();
        format_ = format;
        if (!sdl_.ensure()) return false;
        device_ = SdlAudio::openDefaultDevice(format, true);
        return device_ != 0;
    }
    bool start() override {
        if (device_ == 0) return false;
        SDL_PauseAudioDevice(device_, 1);
        SDL_ClearQueuedAudio(device_);
        firstNs_ = monotonicNs();
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }
    void take(std::vector<char>& out) override {
        if (device_ == 0) return;
        std::vector<char> buf(64 * 1024);
        for (;;) {
            const Uint32 got = SDL_DequeueAudio(device_, buf.data(), static_cast<Uint32>(buf.size()));
            if (got == 0) break;
            noteLevel(buf.data(), got);
            out.insert(out.end(), buf.data(), buf.data() + got);
        }
    }
    int64_t firstFrameNs() const override { return firstNs_; }
    bool lost() const override { return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }
    void stop() override {
        if (device_ == 0) return;
        SDL_PauseAudioDevice(device_, 1);
        SDL_ClearQueuedAudio(device_);
    }

private:
    void close() {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        device_ = 0;
    }

    SdlAudio& sdl_;
    WaveFormat format_;
    SDL_AudioDeviceID device_ = 0;
    int64_t firstNs_ = -1;
};

// ---- the synthesizer's own output --------------------------------------------

// Reads the tap on the synthesizer's render callback. The frames are counted
// from the render of the run's first block, as the synthesizer keeps pace
// with the output's clock; when it renders a few periods ahead (as its output
// starts) or falls behind (an output that ran dry on a busy machine), the
// take still holds every frame it rendered, without a gap.
class TapCapture final : public CaptureStream {
public:
    explicit TapCapture(std::shared_ptr<SoundTap> tap) : tap_(std::move(tap)) {}
    ~TapCapture() override { stop(); }
    TapCapture(const TapCapture&) = delete;
    TapCapture& operator=(const TapCapture&) = delete;

    bool prepare(const WaveFormat& format) override {
        return format.bitsPerSample == 16 && format.channels == 2 && format.samplesPerSec == tap_->rate();
    }
    bool start() override {
        stop();
        if (!tap_->start()) return false;  // another recording holds it
        running_ = true;
        startNs_ = monotonicNs();
        firstNs_ = -1;
        delivered_ = 0;
        rate_ = tap_->rate();
        return true;
    }
    void take(std::vector<char>& out) override {
        if (!running_) return;
        // Read first: once the output has closed, its last frames are in the ring.
        const bool closed = !tap_->outputOpen();
        const size_t before = out.size();
        delivered_ += tap_->read(out);
        noteLevel(out.data() + before, out.size() - before);
        if (firstNs_ < 0) firstNs_ = tap_->firstFrameNs();
        if (!closed) return;
        // The synthesizer is silent from here on, and so is the run.
        if (firstNs_ < 0) firstNs_ = startNs_;
        const int64_t due = (monotonicNs() - firstNs_) * rate_ / 1000000000;
        if (due > delivered_) {
            out.insert(out.end(), static_cast<size_t>(due - delivered_) * 4, '\0');
            delivered_ = due;
        }
    }
    int64_t firstFrameNs() const override {
        if (firstNs_ >= 0 || !running_) return firstNs_;
        return tap_->firstFrameNs();
    }
    bool lost() const override {
        if (!running_) return false;
        if (tap_->overflowed() || tap_->interrupted()) return true;
        if (!tap_->outputOpen()) return false;
        const int64_t since = std::max(tap_->lastRenderNs(), startNs_);
        return monotonicNs() - since > int64_t{kTapStallMs} * 1000000;
    }
    void stop() override {
        if (running_) tap_->stop();
        running_ = false;
    }

private:
    std::shared_ptr<SoundTap> tap_;
    bool running_ = false;
    int64_t startNs_ = 0;
    int64_t firstNs_ = -1;
    int64_t delivered_ = 0;  // frames of the run handed out
    int rate_ = 44100;
};

}  // namespace

std::unique_ptr<CaptureStream> openPulseCapture(PulseClient& client, const QString& source) {
    if (!client.ready()) return nullptr;
    if (!source.isEmpty() && !client.sourceExists(source)) return nullptr;
    return std::make_unique<PulseCapture>(client, source.toUtf8());
}

std::unique_ptr<CaptureStream> openTapCapture(std::shared_ptr<SoundTap> tap) {
    if (!tap) return nullptr;
    return std::make_unique<TapCapture>(std::move(tap));
}

std::unique_ptr<CaptureStream> openSdlCapture(SdlAudio& sdl) {
    if (!sdl.ensure()) return nullptr;
    return std::make_unique<SdlCapture>(sdl);
}
