// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "midi/timedmessage.h"

// What an offline render sounds like: the same as the live embedded
// synthesizer with these.
struct RenderSettings {
    QString soundFont;  // empty: the system's General MIDI SoundFont
    double gain = 7.0;  // FluidSynthPort::kDefaultGain unless the settings say otherwise
    int sampleRate = 44100;
    int tailLimitMs = 8000;  // the longest release tail after the end
};

// Receives the rendered sound, interleaved 16-bit stereo frames; false stops
// the render (a write failed).
using RenderSink = std::function<bool(const int16_t* frames, int frameCount)>;
// Told the share done, 0 to 1, now and then; false cancels the render.
using RenderProgress = std::function<bool(double done)>;

struct RenderResult {
    enum class Outcome { Done, Cancelled, Failed } outcome = Outcome::Failed;
    int64_t frames = 0;  // handed to the sink
    QString error;       // why it failed
};

// Renders `messages` (by time, ms from the start) through a synthesizer of
// its own, offline and as fast as it goes, with the SoundFont, gain, effects
// and output limiter of the live one; the live port plays on meanwhile. Each
// message is sent at its frame (FluidSynth starts it within 64 frames); the
// sound goes to `sink` as 16-bit stereo in blocks of up to 4096 frames.
// Messages after `endMs` are left out. At `endMs` every note is released as
// its key's release would, and the tail that follows (release and reverb) is
// rendered until it stayed below -90 dBFS for 100 ms, at most `tailLimitMs`.
// `progress` hears 0 first, then the share done every 50 ms or so of work,
// then 1; a false from it stops at once (Cancelled; the sink gets nothing
// more). No SoundFont, one that does not load, or a sink that answers false
// give Failed with the reason in `error`.
RenderResult renderOffline(const std::vector<TimedMessage>& messages, int64_t endMs,
                           const RenderSettings& settings, const RenderSink& sink,
                           const RenderProgress& progress = {});
