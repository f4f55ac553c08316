#pragma once

#include <QString>

#include "midi/midioutport.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;

// The default output: an embedded General MIDI synthesizer that plays through
// the sound server. It alone owns FluidSynth's settings, synth and driver.
class FluidSynthPort final : public MidiOutPort {
public:
    explicit FluidSynthPort(QString soundFont = QString());
    ~FluidSynthPort() override;

    uint32_t open() override;
    uint32_t send(MidiShortMessage message) override;
    uint32_t close() override;

    bool isOpen() const { return synth_ != nullptr; }
    // The audio driver that opened ("pulseaudio", "alsa", "jack"), empty while closed.
    QString audioDriver() const { return driverName_; }
    // The output buffer as configured: periods x period size at the sample rate.
    double bufferMilliseconds() const;

    // The SoundFont the port loads: the one it was given, else the system's
    // General MIDI SoundFont. Empty when none exists.
    QString soundFontPath() const;
    static QString systemSoundFont();

private:
    void release();

    QString soundFont_;
    QString driverName_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
};
