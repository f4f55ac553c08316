// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <vector>

// Records the monitor of the test server's null sink (what the program plays)
// as mono samples at 44100 per second (or both channels, interleaved).
class MonitorCapture {
public:
    static constexpr int kRate = 44100;

    ~MonitorCapture();
    // Starts recording and waits until the recorder runs.
    bool start(int channels = 1);
    // Stops and returns the samples, -1.0 .. 1.0.
    std::vector<float> stop();

private:
    QProcess proc_;
};

// A recording whose RMS is above this is not silent; the null sink's
// silence is exactly 0 and a soft piano note is about 0.01.
constexpr double kAudibleRms = 0.002;
constexpr double kSilentRms = 0.0005;

// Root mean square of the samples.
double rms(const std::vector<float>& samples);

// The highest absolute sample in dB below full scale (0 dBFS is 1.0); -200
// for silence.
double peakDbfs(const std::vector<float>& samples);

// The pitch of a note between fmin and fmax (Hz), to 0.1 Hz, over the first
// second of the samples (Hann window): the strongest component, or the
// fundamental under it when that carries at least a quarter of its strength,
// so that an instrument with a strong octave counts as its note. Give it
// the steady part of a note: a piano's attack heard through the sound server
// measures a few percent flat.
double dominantFrequency(const std::vector<float>& samples, double fmin = 40.0, double fmax = 2000.0,
                         int rate = MonitorCapture::kRate);

// How strong frequency `f` is in the samples, per sample (0 for none; a
// full-scale sine gives about 0.5).
double strengthAt(const std::vector<float>& samples, double f, int rate = MonitorCapture::kRate);

// The part of the samples from `fromSeconds` on.
std::vector<float> tail(const std::vector<float>& samples, double fromSeconds, int rate = MonitorCapture::kRate);
