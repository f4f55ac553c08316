// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "base/soundtap.h"
#include "midi/fluidsynthengine.h"
#include "midi/midioutport.h"
#include "midi/peaklimiter.h"
#include "midi/pulseoutput.h"

// The default output: an embedded General MIDI synthesizer that plays through
// the sound server, through its own FluidSynthEngine.
// The sound server shows its stream as "Vemo Piano And Drum" with the icon
// "vemo-piano".
//
// The synthesizer with its SoundFont is made once, on a thread of its own
// (prepare(), or the first open()), and kept until the port is destroyed:
// open() and close() only start and stop the sound output. A close leaves the
// kept synthesizer as a new one would be: nothing sounding, no reverb tail,
// every channel at its defaults. A load that failed is tried again by the
// next prepare(), or by the next open() once that failure was reported.
class FluidSynthPort final : public MidiOutPort {
public:
    // The master level (FluidSynth's synth.gain) when none is given: a single
    // key at the default Piano Volume peaks near -4 dBFS, as loud as other
    // General MIDI players; the output limiter keeps loud chords below -1 dBFS.
    static constexpr double kDefaultGain = 7.0;
    static constexpr double kMaxGain = 10.0;
    // Peaks of the output never go above this (-1.5 dBFS).
    static constexpr float kCeiling = PeakLimiter::kCeiling;

    // The output buffer when none is given: three periods of 128 frames
    // (8.7 ms), so that a key sounds within 10 ms of the press. It grows one
    // step at each underrun the sound server reports, up to four periods of
    // 512 frames, for the rest of the session (PulseOutput::kLadder). A
    // buffer given in the settings stays as it is.
    static constexpr int kDefaultPeriodSize = 128;
    static constexpr int kDefaultPeriods = 3;
    static constexpr int kMinPeriodSize = 64;  // FluidSynth's own drivers take no less
    static constexpr int kMaxPeriodSize = 4096;
    static constexpr int kMinPeriods = 2;
    static constexpr int kMaxPeriods = 8;

    // `gain` is brought into 0..10; unset gives kDefaultGain. `periodSize`
    // (frames) and `periods` are brought into their ranges above; unset gives
    // the defaults. Either one given fixes the buffer; with neither it adapts.
    explicit FluidSynthPort(QString soundFont = QString(), std::optional<double> gain = std::nullopt,
                            std::optional<int> periodSize = std::nullopt, std::optional<int> periods = std::nullopt);
    ~FluidSynthPort() override;

    bool prepare(uint8_t program, std::function<void()> ready) override;
    uint32_t open() override;
    uint32_t send(MidiShortMessage message) override;
    uint32_t close() override;
    QString errorText() const override { return error_; }
    bool outputLost() const override;
    // Every block the output renders, as heard (after the limiter).
    std::shared_ptr<SoundTap> soundTap() const override { return tap_; }

    bool switchSoundFont(const QString& soundFont, SoundFontDone done) override;
    bool setGain(double gain) override;
    bool setBuffer(std::optional<int> periodSize, std::optional<int> periods) override;
    int outputRate() const override;

    double gain() const;
    // The output buffer now: as configured, or as grown since.
    int periodSize() const;
    int periods() const;
    // True when the buffer grows on underruns (none was given).
    bool adaptive() const { return adaptive_; }
    // How long the sound output waits for a sound server that went away
    // before outputLost() says so (PulseOutput::kAwayLimitMs). For outputs
    // made after the call: call it before prepare().
    void setAwayLimitMs(int ms) { awayLimitMs_ = ms; }
    // True while the sound server is away and the output waits for it.
    bool outputAway() const;

    // True while the sound output is open (from a successful open to close).
    bool isOpen() const { return open_; }
    // The audio output that opened ("pulseaudio", "alsa", "jack"), empty while closed.
    QString audioDriver() const { return driverName_; }
    // The output buffer now: periods x period size at the sample rate.
    double bufferMilliseconds() const;
    // Times the sound server reported that the output ran dry.
    int underruns() const;

    // The SoundFont the port loads (or has switched to): the one it was
    // given, else the system's General MIDI SoundFont. Empty when none exists.
    QString soundFontPath() const;
    static QString systemSoundFont();

private:
    enum class Load { None, Running, Loaded, Failed };

    static int render(void* self, int frames, int nfx, float* fx[], int nout, float* out[]);
    static PulseOutput::Quiet quiet(void* self);
    static void serverChanged(void* self, PulseOutput::Server news);
    static void wakeOutput(void* self);
    void loadFailed(uint32_t result, const QString& why);
    void load(int program);  // on the loading thread
    uint32_t openOutput();
    void closeOutput();
    std::unique_ptr<PulseOutput> startPulse(QString& why);
    void release();
    void switchLoop();
    void mirror(MidiShortMessage m);
    void replayInto(FluidSynthEngine& engine) const;

    // What every channel holds now, as sent since the output opened, so that
    // a SoundFont that takes the place of another plays on as it did.
    struct ChannelMirror {
        std::array<int16_t, 128> controls;  // -1: never set
        int program = -1;
        int bend = -1;
        int pressure = -1;
        std::array<uint8_t, 128> notes{};  // velocity of each sounding note
        ChannelMirror() { controls.fill(-1); }
    };

    QString soundFont_;  // under engineMutex_ once a switch may run
    double gain_;        // under engineMutex_
    int periodSize_;
    int periods_;
    bool adaptive_;
    int awayLimitMs_ = PulseOutput::kAwayLimitMs;
    bool open_ = false;
    QString error_;
    QString driverName_;
    PeakLimiter limiter_{44100};  // touched by the audio thread only while the driver runs

    // The loading thread fills these in and then sets `load_` under the mutex;
    // everything else reads them only after seeing Loaded there.
    mutable std::mutex loadMutex_;
    std::condition_variable loadEnded_;
    Load load_ = Load::None;
    uint32_t loadResult_ = 0;             // why the last load failed
    QString loadError_;
    std::function<void()> whenLoaded_;    // called by the loading thread as it ends
    std::thread loader_;
    bool failureReported_ = false;        // the failed load was answered to an open()
    int silentFrames_ = 0;      // touched by the audio thread only while the output runs: how long it has been silent
    // The engine that plays, loaded by the loading thread and used by everyone
    // else once Loaded. A SoundFont switch puts another in its place under
    // engineMutex_, which the render, every send and the switch hold.
    mutable std::mutex engineMutex_;
    std::unique_ptr<FluidSynthEngine> engine_;
    std::array<ChannelMirror, 16> channels_;  // under engineMutex_
    std::atomic<int> program0_{0};             // channel 0's instrument, loaded ahead by a switch
    FluidSynthEngine* driverEngine_ = nullptr; // the engine whose ALSA or JACK driver plays
    std::unique_ptr<FluidSynthEngine> retired_;  // switched out while its driver plays, until the output closes
    // The SoundFont switch: the last one asked for waits here.
    mutable std::mutex switchMutex_;
    std::optional<QString> switchWanted_;
    SoundFontDone switchDone_;
    bool switching_ = false;
    bool switchIsTheLoad_ = false;  // nothing was loaded: the switch is the port's load
    std::thread switcher_;
    bool driverRuns_ = false;   // the engine's ALSA or JACK driver plays
    std::unique_ptr<PulseOutput> pulse_;        // or the program's own PulseAudio stream
    std::unique_ptr<PulseOutput> warmPulse_;    // the stream the load made ready, until the first open
    std::shared_ptr<SoundTap> tap_;             // what the output renders, for the wave recorder
};
