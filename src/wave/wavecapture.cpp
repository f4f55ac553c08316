// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wavecapture.h"

#include <SDL.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <atomic>
#include <ctime>
#include <mutex>

int64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

SdlAudio::~SdlAudio() {
    if (up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::ensure() {
    // SDL must not take over SIGINT and SIGTERM: the program ends as any other.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!up_) up_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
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

PulseClient::~PulseClient() { close(); }

void PulseClient::close() {
    if (!loop_) return;
    pa_threaded_mainloop_stop(loop_);
    // The loop's thread has ended: nothing runs the callbacks any more.
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
    context_ = nullptr;
}

void PulseClient::changed(pa_context*, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseClient*>(self)->loop_, 0);
}

void PulseClient::connectSoon() {
    if (loop_) {
        pa_threaded_mainloop_lock(loop_);
        const bool good = PA_CONTEXT_IS_GOOD(pa_context_get_state(context_));
        pa_threaded_mainloop_unlock(loop_);
        if (good) return;
        close();  // the server went away or never answered: try afresh
    }
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return;
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Vemo Piano And Drum");
    if (!context_ || pa_threaded_mainloop_start(loop_) < 0) {
        close();
        return;
    }
    pa_threaded_mainloop_lock(loop_);
    pa_context_set_state_callback(context_, &PulseClient::changed, this);
    // Never start a server of its own: where none runs, SDL takes over.
    pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
    pa_threaded_mainloop_unlock(loop_);
}

bool PulseClient::ready() {
    connectSoon();
    if (!loop_) return false;
    pa_threaded_mainloop_lock(loop_);
    pa_context_state_t st = pa_context_get_state(context_);
    while (PA_CONTEXT_IS_GOOD(st) && st != PA_CONTEXT_READY) {
        pa_threaded_mainloop_wait(loop_);
        st = pa_context_get_state(context_);
    }
    pa_threaded_mainloop_unlock(loop_);
    return st == PA_CONTEXT_READY;
}

namespace {

int64_t framesToNs(int64_t frames, int rate) { return frames * 1000000000 / rate; }

// ---- the sound server's own client --------------------------------------------

// A record stream on the server's default source. The server stamps the
// stream with its own clock, so the moment of frame 0 is known from the
// stream's position, however late this process gets to read it.
class PulseCapture final : public CaptureStream {
public:
    explicit PulseCapture(PulseClient& client) : client_(client) {}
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
        ok = pa_stream_connect_record(stream_, nullptr, &attr, flags) >= 0;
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

}  // namespace

std::unique_ptr<CaptureStream> openPulseCapture(PulseClient& client) {
    if (!client.ready()) return nullptr;
    return std::make_unique<PulseCapture>(client);
}

std::unique_ptr<CaptureStream> openSdlCapture(SdlAudio& sdl) {
    if (!sdl.ensure()) return nullptr;
    return std::make_unique<SdlCapture>(sdl);
}
