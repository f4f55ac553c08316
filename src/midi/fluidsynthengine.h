// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include "midi/midioutport.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;

// The embedded General MIDI synthesizer: FluidSynth's settings and synth with
// one SoundFont loaded. The live port plays through one, an offline render
// has one of its own; both are set up here alike, take their messages through
// send() and their sound from render(), so that both sound the same, sample
// for sample.
//
// FluidSynth's polyphony, interpolation, reverb and chorus stay at its
// defaults; the engine chooses the master level, the rate, the buffer of
// FluidSynth's own audio drivers and how many threads render voices.
class FluidSynthEngine {
public:
    // Live: one thread renders the voices, so that the output does not take
    // the machine. Offline: the voices render on up to four cores at normal
    // priority, as fast as they go. The sound is the same.
    enum class Use { Live, Offline };
    struct Choices {
        double gain = 7.0;
        int sampleRate = 44100;
        int periodSize = 512;  // FluidSynth's own audio drivers' buffer; a render has none
        int periods = 4;
        Use use = Use::Live;
    };
    // Below this (-100 dBFS) a sample is silence.
    static constexpr float kSilence = 1e-5f;

    // FluidSynth's audio drivers call this for each block to play.
    using DriverRender = int (*)(void* data, int frames, int nfx, float* fx[], int nout, float* out[]);

    explicit FluidSynthEngine(const Choices& choices);
    ~FluidSynthEngine();
    FluidSynthEngine(const FluidSynthEngine&) = delete;
    FluidSynthEngine& operator=(const FluidSynthEngine&) = delete;

    // The system's General MIDI SoundFont; empty when none is installed.
    static QString systemSoundFont();

    // The first half of a load, quick, on the caller's thread: lets go of
    // what was loaded and opens `soundFont`, which must name a readable,
    // regular file (a FIFO or a device would block FluidSynth's read for
    // good). False with the reason in `why` (empty `soundFont`: none is
    // installed).
    bool openSoundFont(const QString& soundFont, QString* why);
    // The second half, the slow one, on any one thread: makes the synthesizer
    // and loads the SoundFont opened into it. midiresult::kNoError, or why
    // not in `why` (kNoMemory, kNoDevice); a failed load keeps nothing.
    uint32_t load(QString* why);
    // Both halves in a row; true once loaded.
    bool loadSoundFont(const QString& soundFont, QString* why);
    bool loaded() const { return synth_ != nullptr; }

    // Plays one short message; it sounds from the next block rendered.
    // midiresult::kInvalidParam for a message that is no channel message
    // FluidSynth plays; FluidSynth's own answers (a note-off for a silent
    // note, say) are no failures. Safe on any thread beside render().
    uint32_t send(MidiShortMessage message);
    // The next `frames` frames into `left` and `right` (overwritten; the same
    // buffer twice gives both sides summed): the dry sound with the reverb
    // and chorus mixed in, before any limiter.
    void render(float* left, float* right, int frames);
    // Voices sounding (a voice fading far below hearing counts).
    int activeVoices() const;

    // The master level (0..10), heard from the next block rendered.
    void setGain(double gain);
    // The buffer of FluidSynth's own audio drivers started from now on.
    void setDriverBuffer(int periodSize, int periods);
    const Choices& choices() const { return choices_; }
    // The SoundFont, bank and program channel `channel` plays; false when none.
    bool programOf(int channel, int* soundFont, int* bank, int* program) const;

    // Lets go of every note on every channel: the notes end as their keys'
    // releases would, with their release and the reverb sounding on.
    void releaseAll();
    // Every note and every sound ends at once.
    void soundsOff();
    // Back to the state a new synthesizer is in, with the SoundFont kept: no
    // voice, no reverb or chorus tail, every channel at its defaults. The
    // instrument of channel 0 stays loaded for the next use.
    void resetToDefaults();

    // Starts FluidSynth's own audio driver `name` ("alsa", "jack") on the
    // loaded synthesizer, rendering through `render`; false with
    // FluidSynth's reason in `why`. One driver at a time.
    bool startDriver(const char* name, DriverRender render, void* data, QString* why);
    void stopDriver();
    // The rate the driver plays at (JACK's server chooses its own).
    int driverRate() const;

private:
    void keepInstrumentLoaded();
    void release();

    Choices choices_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
    QString soundFont_;     // as the user named it
    QByteArray loadPath_;   // as FluidSynth reads it
    int soundFontFd_ = -1;  // the SoundFont, read through /proc/self/fd while the synth lives
    struct Pinned {
        int soundFont = -1, bank = 0, program = 0;
    } pinned_;  // the instrument kept loaded over a reset
};
