// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>

// The output's peak limiter, the same for the live output and an offline
// render: instant attack, so that no sample of a loud chord with drums goes
// above the ceiling however high the master level is, and a release that
// gives the gain back over 200 ms.
class PeakLimiter {
  public:
    // Peaks never go above this (-1.5 dBFS).
    static constexpr float kCeiling = 0.8414f;
    static constexpr float kReleaseSeconds = 0.2f;

    explicit PeakLimiter(int sampleRate)
        : release_(std::exp(-1.0f / (kReleaseSeconds * float(sampleRate)))) {}

    // Back to full gain, as before any sound.
    void reset() { gain_ = 1.0f; }

    // Limits `frames` frames of `channels` planes in place; returns the
    // loudest sample before limiting (0 for silence).
    float apply(float* const* planes, int channels, int frames) {
        float g = gain_;
        float loudest = 0.0f;
        for (int i = 0; i < frames; ++i) {
            float peak = 0.0f;
            for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(planes[c][i]));
            loudest = std::max(loudest, peak);
            g = 1.0f - (1.0f - g) * release_;
            if (peak * g > kCeiling) g = kCeiling / peak;
            for (int c = 0; c < channels; ++c) planes[c][i] *= g;
        }
        gain_ = g;
        return loudest;
    }

  private:
    float release_;
    float gain_ = 1.0f;
};
