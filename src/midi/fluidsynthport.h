// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "midi/midioutport.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;
class PulseOutput;

// The default output: an embedded General MIDI synthesizer that plays through
// the sound server. It alone owns FluidSynth's settings, synth and driver.
// The sound server shows its stream as "Vemo Piano And Drum" with the icon
// "vemo-piano".
class FluidSynthPort final : public MidiOutPort {
public:
    // The master level (FluidSynth's synth.gain) when none is given: a single
    // key at the default Piano Volume peaks near -4 dBFS, as loud as other
    // General MIDI players; the output limiter keeps loud chords below -1 dBFS.
    static constexpr double kDefaultGain = 7.0;
    static constexpr double kMaxGain = 10.0;
    // Peaks of the output never go above this (-1.5 dBFS).
    static constexpr float kCeiling = 0.8414f;

    // The output buffer when none is given: four periods of 512 frames (46 ms
    // in all, about a period of it in the server's sink). A key sounds about
    // 30 ms after the press, as soon as with VMPK at the same buffer and twice
    // as soon as with VMPK's default, at half its idle CPU and with no gaps in
    // a held note on a busy machine (bench/output). Smaller periods wake the
    // synthesizer more often; two periods leave the sink nothing, and the
    // server then wakes many times a period.
    static constexpr int kDefaultPeriodSize = 512;
    static constexpr int kDefaultPeriods = 4;
    static constexpr int kMinPeriodSize = 64;  // FluidSynth's own drivers take no less
    static constexpr int kMaxPeriodSize = 4096;
    static constexpr int kMinPeriods = 2;
    static constexpr int kMaxPeriods = 8;

    // `gain` is brought into 0..10; unset gives kDefaultGain. `periodSize`
    // (frames) and `periods` are brought into their ranges above; unset gives
    // the defaults.
    explicit FluidSynthPort(QString soundFont = QString(), std::optional<double> gain = std::nullopt,
                            std::optional<int> periodSize = std::nullopt, std::optional<int> periods = std::nullopt);
    ~FluidSynthPort() override;

    uint32_t open() override;
    uint32_t send(MidiShortMessage message) override;
    uint32_t close() override;
    QString errorText() const override { return error_; }
    bool outputLost() const override;

    double gain() const { return gain_; }
    int periodSize() const { return periodSize_; }
    int periods() const { return periods_; }

    bool isOpen() const { return synth_ != nullptr; }
    // The audio output that opened ("pulseaudio", "alsa", "jack"), empty while closed.
    QString audioDriver() const { return driverName_; }
    // The output buffer as configured: periods x period size at the sample rate.
    double bufferMilliseconds() const;

    // The SoundFont the port loads: the one it was given, else the system's
    // General MIDI SoundFont. Empty when none exists.
    QString soundFontPath() const;
    static QString systemSoundFont();

private:
    static int render(void* self, int frames, int nfx, float* fx[], int nout, float* out[]);
    uint32_t fail(uint32_t result, const QString& why);
    void release();

    QString soundFont_;
    double gain_;
    int periodSize_;
    int periods_;
    QString error_;
    QString driverName_;
    float limiterGain_ = 1.0f;  // touched by the audio thread only while the driver runs
    int silentFrames_ = 0;      // the same: how long the output has been silent
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int soundFontFd_ = -1;  // the SoundFont, read through /proc/self/fd while the synth lives
    fluid_audio_driver_t* driver_ = nullptr;    // FluidSynth's ALSA or JACK driver
    std::unique_ptr<PulseOutput> pulse_;        // or the program's own PulseAudio stream
};
