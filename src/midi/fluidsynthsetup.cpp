// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/fluidsynthsetup.h"

#include <fluidsynth.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

void configureFluidSynth(fluid_settings_t* s, const SynthChoices& c) {
    fluid_settings_setnum(s, "synth.gain", c.gain);
    fluid_settings_setnum(s, "synth.sample-rate", c.sampleRate);
    fluid_settings_setint(s, "audio.period-size", c.periodSize);
    fluid_settings_setint(s, "audio.periods", c.periods);
    // A preset's samples are read when a channel first chooses it: the same
    // samples, so the same sound, but the load takes a fraction of the time.
    fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(s, "synth.cpu-cores", std::max(c.cpuCores, 1));
    fluid_settings_setstr(s, "audio.pulseaudio.media-role", "music");
    fluid_settings_setstr(s, "audio.jack.id", "vemo-piano");
}

void renderFluidSynthBlock(fluid_synth_t* synth, float* left, float* right, int frames) {
    std::fill_n(left, frames, 0.0f);
    std::fill_n(right, frames, 0.0f);
    // FluidSynth adds into the buffers: the reverb's and the chorus's pairs
    // are the dry pair itself.
    float* effects[4] = {left, right, left, right};
    float* out[2] = {left, right};
    fluid_synth_process(synth, frames, 4, effects, 2, out);
}

FluidSynthOffline::FluidSynthOffline(const SynthChoices& choices) : choices_(choices) {}

FluidSynthOffline::~FluidSynthOffline() {
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

bool FluidSynthOffline::load(const QString& soundFont, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QFileInfo info(soundFont);
    // Only a regular file: FluidSynth's read of a FIFO or a device would not end.
    if (!info.exists()) return fail(QStringLiteral("SoundFont %1: no such file").arg(soundFont));
    if (!info.isFile()) return fail(QStringLiteral("SoundFont %1: not a regular file").arg(soundFont));
    if (!info.isReadable()) return fail(QStringLiteral("SoundFont %1: cannot be read").arg(soundFont));
    settings_ = new_fluid_settings();
    if (!settings_) return fail(QStringLiteral("FluidSynth's settings could not be made"));
    configureFluidSynth(settings_, choices_);
    // FluidSynth gives the threads that render voices beside the caller's
    // real-time priority where it may: a render is no live sound, and must
    // not take the processor from the live output and the window.
    fluid_settings_setint(settings_, "audio.realtime-prio", 0);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) return fail(QStringLiteral("FluidSynth's synthesizer could not be made"));
    if (fluid_synth_sfload(synth_, QFile::encodeName(info.absoluteFilePath()).constData(), 1) ==
        FLUID_FAILED) {
        delete_fluid_synth(synth_);
        synth_ = nullptr;
        return fail(QStringLiteral("SoundFont %1 could not be loaded: not a SoundFont").arg(soundFont));
    }
    return true;
}

void FluidSynthOffline::send(MidiShortMessage m) {
    if (!synth_) return;
    const int channel = m & 0x0F;
    const int d1 = (m >> 8) & 0x7F;
    const int d2 = (m >> 16) & 0x7F;
    switch (m & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth_, channel, d1);
            break;
        case 0x90:
            fluid_synth_noteon(synth_, channel, d1, d2);
            break;  // velocity 0 is a note-off
        case 0xA0:
            fluid_synth_key_pressure(synth_, channel, d1, d2);
            break;
        case 0xB0:
            fluid_synth_cc(synth_, channel, d1, d2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth_, channel, d1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth_, channel, d1);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth_, channel, d1 | (d2 << 7));
            break;
        default:
            break;
    }
}

void FluidSynthOffline::releaseAll() {
    if (synth_) fluid_synth_all_notes_off(synth_, -1);
}

void FluidSynthOffline::render(float* left, float* right, int frames) {
    if (synth_) {
        renderFluidSynthBlock(synth_, left, right, frames);
    } else {
        std::fill_n(left, frames, 0.0f);
        std::fill_n(right, frames, 0.0f);
    }
}

int FluidSynthOffline::activeVoices() const {
    return synth_ ? fluid_synth_get_active_voice_count(synth_) : 0;
}
