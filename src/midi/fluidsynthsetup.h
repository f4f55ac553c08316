// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "midi/midioutport.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

// What the program chooses of FluidSynth's settings. Everything else (the
// polyphony, the interpolation, the reverb and chorus) stays at FluidSynth's
// defaults, for the live output and a render alike.
struct SynthChoices {
    double gain = 7.0;
    int sampleRate = 44100;
    int periodSize = 512;  // the live output's buffer; a render has none
    int periods = 4;
    // Threads that render voices: one for the live output, which must not
    // take the machine; a render may take both cores. The sound is the same.
    int cpuCores = 1;
};

// Maps the program's choices onto FluidSynth's settings: the one place both
// the live port and an offline render take them from, so that both sound the
// same.
void configureFluidSynth(fluid_settings_t* settings, const SynthChoices& choices);

// Renders one block of the synthesizer's sound into `left` and `right`
// (overwritten): the dry sound with the reverb and chorus mixed in, as the
// live output hears it, before the peak limiter.
void renderFluidSynthBlock(fluid_synth_t* synth, float* left, float* right, int frames);

// A synthesizer of its own, set up as the live one, for rendering offline on
// the caller's thread; nothing of it is shared with the live port.
class FluidSynthOffline {
  public:
    explicit FluidSynthOffline(const SynthChoices& choices);
    ~FluidSynthOffline();
    FluidSynthOffline(const FluidSynthOffline&) = delete;
    FluidSynthOffline& operator=(const FluidSynthOffline&) = delete;

    // Makes the synthesizer and loads the SoundFont (a regular, readable
    // file); false with the reason in `error`.
    bool load(const QString& soundFont, QString* error);
    // Plays a short message, as FluidSynthPort::send does; takes effect with
    // the next block rendered.
    void send(MidiShortMessage message);
    // Lets go of every note on every channel: the notes end as their keys'
    // releases would, with their release and the reverb sounding on.
    void releaseAll();
    // The next `frames` frames, see renderFluidSynthBlock().
    void render(float* left, float* right, int frames);
    int activeVoices() const;

  private:
    SynthChoices choices_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
};
