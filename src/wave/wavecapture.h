// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/pulseconnection.h"

class SoundTap;

struct WaveFormat {
    int bitsPerSample = 16;
    int channels = 2;
    int samplesPerSec = 44100;
    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
};

// Nanoseconds on the monotonic clock: the time base of takes and captures.
int64_t monotonicNs();

// SDL's audio subsystem, started on first use and stopped with its owner.
// SDL counts its subsystems, so this sits beside other users of SDL.
class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    // Starts the subsystem when it is not running; false when there is no
    // usable audio driver (no sound server). Tried again on the next call.
    bool ensure();

    // Opens SDL's default capture or playback device in 16-bit samples of
    // the format, queued (no callback), one buffer of about 23 ms at 44100:
    // 0 when there is none. Call ensure() first.
    static uint32_t openDefaultDevice(const WaveFormat& format, bool capture);

private:
    bool up_ = false;
};

// One connection to the sound server (PulseAudio, or PipeWire's pulse
// server), kept for the recordings of its owner so that a take starts without
// the round trips of connecting. Reconnects when the server went away.
class PulseClient {
public:
    PulseClient() = default;
    PulseClient(const PulseClient&) = delete;
    PulseClient& operator=(const PulseClient&) = delete;
    // Starts connecting in the background, unless connected or connecting.
    void connectSoon();
    // Connected, after waiting for a connection under way; false when no
    // server answers.
    bool ready();
    // The server has a recording source of this name ("@DEFAULT_MONITOR@",
    // the default output's monitor, included). Connected, or false.
    bool sourceExists(const QString& name);
    pa_threaded_mainloop* loop() const { return connection_.loop(); }
    pa_context* context() const { return connection_.context(); }

private:
    PulseConnection connection_;
};

// The loudest of the 16-bit samples in `bytes` (native byte order), as a
// magnitude: 0 for silence, 32767 or 32768 for a sample at full scale.
uint32_t samplePeak(const char* bytes, size_t count);

// Where a recording's samples come from: 16-bit frames of a recording source
// of the sound server, or of what the synthesizer renders. The sound arrives
// on another thread, which only queues it; every call here is made from the
// GUI thread, but takeLevel().
class CaptureStream {
public:
    virtual ~CaptureStream() = default;
    // The loudest sample (see samplePeak) that arrived since the last call,
    // for a level meter. The side that receives the sound keeps it with one
    // atomic maximum per block: no lock, nothing that waits.
    uint32_t takeLevel() { return level_.exchange(0, std::memory_order_relaxed); }
    // Prepares a capture in `format`, not yet running; false when the source
    // cannot give it.
    virtual bool prepare(const WaveFormat& format) = 0;
    // Starts the sound flowing. The frames from here on form one run: the
    // first one taken is frame 0 of the run.
    virtual bool start() = 0;
    // Appends to `out` the bytes that arrived since the last call.
    virtual void take(std::vector<char>& out) = 0;
    // When frame 0 of the run was captured, on monotonicNs(); -1 while not
    // known (before the first sound arrives).
    virtual int64_t firstFrameNs() const = 0;
    // The source or its server went away during the run, or it lost sound
    // on the way here.
    virtual bool lost() const = 0;
    // Ends the run; what has not been taken is dropped.
    virtual void stop() = 0;

protected:
    // Called with each block as it arrives.
    void noteLevel(const char* bytes, size_t count) {
        const uint32_t peak = samplePeak(bytes, count);
        uint32_t seen = level_.load(std::memory_order_relaxed);
        while (peak > seen && !level_.compare_exchange_weak(seen, peak, std::memory_order_relaxed)) {
        }
    }

private:
    std::atomic<uint32_t> level_{0};
};

enum class CaptureApi {
    Automatic,  // the sound server's client library, SDL where no server answers
    PulseAudio,
    Sdl,
    Synthesizer,  // the synthesizer's own output, taken inside the program
};

// A capture through the sound server's client library from its recording
// source `source` (empty: its default source), or null when no server
// answers or it has no such source. `client` must outlive it.
std::unique_ptr<CaptureStream> openPulseCapture(PulseClient& client, const QString& source = QString());
// A capture of what the synthesizer renders, sample for sample, through its
// tap: 16-bit stereo at the synthesizer's rate. Frame 0 of a run is the first
// frame rendered after start(), its time the moment that block was rendered.
// Once the synthesizer's output has closed, the run goes on in silence, as
// the synthesizer is silent; an output that goes away (its sound server
// ended), a synthesizer that stops rendering for kTapStallMs with its output
// open, or a reader too slow for the tap's ring, makes the capture lost().
std::unique_ptr<CaptureStream> openTapCapture(std::shared_ptr<SoundTap> tap);
constexpr int kTapStallMs = 2000;
// A capture through SDL's default recording device (ALSA where no sound
// server runs), or null when SDL has no audio driver.
std::unique_ptr<CaptureStream> openSdlCapture(SdlAudio& sdl);
