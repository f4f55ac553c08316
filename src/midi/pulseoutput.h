// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <vector>

#include "base/pulseconnection.h"

struct pa_context;
struct pa_stream;
struct pa_io_event;
struct pa_time_event;
struct pa_mainloop_api;

// The synthesizer's stream to PulseAudio (or PipeWire's PulseAudio server),
// named "Vemo Piano And Drum". The client library's own thread renders each
// request of the server through the callbacks given, a period at a time, so
// one thread wakes once a period.
//
// The stream is made once, corked, as the SoundFont loads, and kept: power
// OFF corks it again and power ON only uncorks it. While nothing sounds it
// rests: a buffer smaller than kRestBuffer grows to it, which wakes the
// program and the server a few times less often, and the next note flushes
// the silence queued meanwhile, so that it sounds at once whatever the
// buffer; the notes after it play through the buffer as it is.
//
// The buffer starts at the one given. An adaptive stream grows one rung of
// kLadder each time the server reports that the stream ran dry, for as long
// as the stream lives, and says so once on standard error; a fixed one keeps
// the buffer it was given.
//
// When the server goes away (restarted, or the desktop reloads its sound),
// the output connects again by itself, every kRetryMs, on its own thread:
// nothing waits for it meanwhile, and what is played is not heard. Once the
// server is back the new stream plays as the old one did (or waits corked
// while the power is OFF). A server that stays away longer than the limit
// given (kAwayLimitMs by default) is given up: lost() is set.
class PulseOutput {
public:
    struct Buffer {
        int periodSize = 0;  // frames the server asks for at a time
        int periods = 0;     // periods queued in all
        friend bool operator==(const Buffer&, const Buffer&) = default;
    };
    // The rungs an adaptive buffer climbs, smallest first; the last is the
    // largest it ever grows to.
    static constexpr Buffer kLadder[] = {{128, 3}, {256, 3}, {512, 3}, {512, 4}};
    static constexpr Buffer kRestBuffer = {512, 4};
    static constexpr int kSampleRate = 44100;

    // Renders `frames` frames into `out[0]` and `out[1]`, as FluidSynth's
    // drivers call their function.
    using RenderFunction = int (*)(void* data, int frames, int nfx, float* fx[], int nout, float* out[]);
    // Whether the stream may rest: Yes when nothing has been heard for a
    // while (what it queued is silence); Recording when a recording takes
    // every frame rendered, which must keep coming at the pace of the output.
    enum class Quiet { No, Yes, Recording };
    using QuietFunction = Quiet (*)(void* data);
    // What the output tells of the server, with the loop locked (on its
    // thread, or in resume()): it went away, or is still away as the output
    // resumes; it is back (the new stream waits corked while the power is
    // OFF); it is back and the stream is about to play (before its first
    // render).
    enum class Server { Away, Back, BackPlaying };
    using ServerFunction = void (*)(void* data, Server news);

    // How often the output tries to reach a server that went away, and for
    // how long before it gives up.
    static constexpr int kRetryMs = 500;
    static constexpr int kAwayLimitMs = 10000;

    PulseOutput(RenderFunction render, QuietFunction quiet, ServerFunction server, void* data, Buffer start,
                bool adaptive, int awayLimitMs = kAwayLimitMs);
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // The sound server shows the program's icon beside the stream and files
    // it as music: set in the environment, where the client library reads
    // it, unless the user set it. start() does it too; the owner calls it
    // ahead, on its own thread, before any other thread may read the
    // environment.
    static void describeTheProgram();
    // Connects to the server and makes the stream, corked; on failure says
    // why in `why`.
    bool start(QString& why);
    // Plays: the sound rendered from now on is heard (once the server is
    // back, while it is away).
    void resume();
    // Silent at once: what is queued is dropped and the stream corks. No
    // render runs after this returns.
    void suspend();
    // A note starts: a resting stream plays again. Safe on any thread,
    // without locking or allocating.
    void wake() noexcept;

    // The synthesizer just read an instrument's samples from its SoundFont,
    // holding the render back once: an underrun heard until shortly after
    // is not the machine falling behind and does not grow the buffer.
    void excuseStall() noexcept;

    // Set while the server is away and the output waits for it to come back.
    bool away() const { return away_.load(std::memory_order_acquire); }
    // Set when the server stayed away longer than the limit: the output has
    // given up and plays no more.
    bool lost() const { return lost_.load(std::memory_order_acquire); }
    // The buffer the stream plays through now.
    Buffer buffer() const;
    // Times the server said the stream ran dry while it played.
    int underruns() const { return underruns_.load(std::memory_order_acquire); }
    // True while the stream rests (nothing sounded for a while).
    bool resting() const { return resting_.load(std::memory_order_acquire); }

private:
    bool connect(QString& why);
    bool makeStream();
    bool streamReady() const;
    void serverGone(int error);
    void retryLater();
    void tryAgain();
    void cameBack();
    void giveUp();
    void dropConnection();
    static void retry(pa_mainloop_api* api, pa_time_event* e, const struct timeval* tv, void* self);
    void setBuffer(Buffer b);
    void writeSome(size_t bytes);
    void leaveRest();
    bool smallerThanRest() const;
    void rest();
    void grow();
    static void contextState(pa_context* c, void* self);
    static void streamState(pa_stream* s, void* self);
    static void writable(pa_stream* s, size_t bytes, void* self);
    static void underflow(pa_stream* s, void* self);
    friend struct PulseOutputWake;

    static constexpr size_t kFrameBytes = 2 * sizeof(float);
    RenderFunction render_;
    QuietFunction quiet_;
    ServerFunction server_;
    void* data_;
    const bool adaptive_;
    int rung_ = 0;  // of kLadder, while adaptive
    std::atomic<int> periodSize_;
    std::atomic<int> periods_;
    std::vector<float> left_, right_;
    bool playing_ = false;        // resumed and not suspended; under the loop's lock
    std::atomic<bool> resting_{false};
    std::atomic<uint64_t> started_{0};  // notes woken for
    std::atomic<int> underruns_{0};
    static constexpr int64_t kExcuseNs = 150'000'000;
    std::atomic<int64_t> excusedUntilNs_{0};  // on SoundTap::nowNs()
    int wakeFd_ = -1;
    pa_io_event* wakeEvent_ = nullptr;
    PulseConnection connection_;
    pa_stream* stream_ = nullptr;
    // Connecting again, on the loop's thread under its lock.
    const int64_t awayLimitNs_;
    bool established_ = false;     // start() succeeded: a failure from here on is the server going away
    int64_t awaySinceNs_ = 0;    // on SoundTap::nowNs()
    int64_t attemptNs_ = 0;      // when the connection under way was started
    pa_time_event* retryEvent_ = nullptr;
    std::atomic<bool> away_{false};
    std::atomic<bool> lost_{false};
};
