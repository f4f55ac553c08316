// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/audiocheck.h"

#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>

// Kills a recorder that is still running and waits up to 2 s, so the QProcess is never destroyed
// with its child still alive.
MonitorCapture::~MonitorCapture() {
    if (proc_.state() != QProcess::NotRunning) {
        proc_.kill();
        proc_.waitForFinished(2000);
    }
}

bool MonitorCapture::start(int channels) {
    proc_.setProgram(QStringLiteral("parecord"));
    // Raw signed 16-bit little-endian samples at 44100 Hz: stop() decodes exactly this format, and
    // kRate assumes this rate.
    proc_.setArguments({QStringLiteral("--raw"), QStringLiteral("--format=s16le"), QStringLiteral("--channels=%1").arg(channels),
                        QStringLiteral("--rate=44100"), QStringLiteral("--latency-msec=100"),
                        QStringLiteral("--device=vemo_null.monitor")});
    proc_.start();
    if (!proc_.waitForStarted(5000)) return false;
    // Wait for the first data so that nothing played after start() is missed.
    for (int i = 0; i < 100 && proc_.bytesAvailable() == 0; ++i) proc_.waitForReadyRead(50);
    // Drops the bytes read while waiting, so stop() returns only what was recorded after start()
    // returned.
    proc_.readAllStandardOutput();
    return proc_.state() == QProcess::Running;
}

std::vector<float> MonitorCapture::stop() {
    // Gives pending output up to 50 ms to arrive before the recorder is told to end.
    proc_.waitForReadyRead(50);
    QByteArray data = proc_.readAllStandardOutput();
    proc_.terminate();
    proc_.waitForFinished(3000);
    // Output flushed between terminate() and exit is kept too.
    data += proc_.readAllStandardOutput();
    // Two bytes per sample, so an odd trailing byte is dropped. With two channels the samples stay
    // interleaved.
    std::vector<float> out(static_cast<size_t>(data.size()) / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        int16_t v;
        std::memcpy(&v, data.constData() + 2 * i, 2);
        // Dividing by 32768 maps -32768..32767 onto -1.0 to just under 1.0.
        out[i] = static_cast<float>(v) / 32768.0f;
    }
    return out;
}

double rms(const std::vector<float>& samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double peakDbfs(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // A peak of 0.5 gives about -6.02 dBFS. Empty or all-zero input gives -200, since log10(0) has
    // no value.
    return peak > 0.0f ? 20.0 * std::log10(static_cast<double>(peak)) : -200.0;
}

namespace {

double magnitudeAt(const std::vector<double>& x, double f, int rate) {
    // Goertzel for one frequency.
    const double w = 2.0 * M_PI * f / rate;
    // The Goertzel recurrence runs s0 = x + 2cos(w)·s1 - s2. The squared magnitude s1²+s2²-c·s1·s2
    // is clamped at 0 against rounding.
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (double v : x) {
        const double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2));
}

}  // namespace

namespace {

double peakIn(const std::vector<double>& x, double lo, double hi, double step, int rate, double* magnitude) {
    double best = lo, bestMag = -1.0;
    // Scans lo..hi inclusive in steps of `step`. Only a strictly greater magnitude replaces the
    // best, so ties keep the lower frequency.
    for (double f = lo; f <= hi; f += step) {
        const double m = magnitudeAt(x, f, rate);
        if (m > bestMag) bestMag = m, best = f;
    }
    if (magnitude) *magnitude = bestMag;
    return best;
}

double peakOfStretch(const float* samples, size_t n, double fmin, double fmax, int rate) {
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) {
        // The caller guarantees n >= 256, so n-1 is never zero.
        const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / (n - 1));
        x[i] = samples[i] * hann;
    }
    double mag = 0.0;
    double best = peakIn(x, fmin, fmax, 1.0, rate, &mag);
    // Refines the 1 Hz coarse peak to 0.1 Hz within ±1 Hz. `mag` becomes the refined peak's
    // strength.
    best = peakIn(x, best - 1.0, best + 1.0, 0.1, rate, &mag);
    // A strong partial above a weaker fundamental (a flute's octave, say):
    // the lowest of f/3 and f/2 that still carries a quarter of the peak's
    // strength is the note.
    for (int k : {3, 2}) {
        // k=3 is tried first, so the lower candidate wins. For example, a best of 880 Hz is
        // checked near 293.3 Hz, then near 440 Hz, each within ±2%.
        const double guess = best / k;
        if (guess < fmin) continue;
        double m = 0.0;
        const double f = peakIn(x, guess * 0.98, guess * 1.02, 0.1, rate, &m);
        if (m >= 0.25 * mag) return f;
    }
    return best;
}

}  // namespace

double dominantFrequency(const std::vector<float>& samples, double fmin, double fmax, int rate) {
    // Only the first `rate` samples (one second) are analysed. Fewer than 256 samples give 0.
    const size_t n = std::min(samples.size(), static_cast<size_t>(rate));
    return n < 256 ? 0.0 : peakOfStretch(samples.data(), n, fmin, fmax, rate);
}

double strengthAt(const std::vector<float>& samples, double f, int rate) {
    const std::vector<double> x(samples.begin(), samples.end());
    // Dividing by the count makes the result independent of length. A full-scale sine's magnitude
    // is about N/2, hence about 0.5. Empty input gives 0.
    return magnitudeAt(x, f, rate) / static_cast<double>(std::max<size_t>(1, samples.size()));
}

std::vector<float> tail(const std::vector<float>& samples, double fromSeconds, int rate) {
    // The start is clamped, so a time past the end yields an empty vector. For example, 0.5 s at
    // 44100 Hz skips 22050 samples.
    const size_t from = std::min(samples.size(), static_cast<size_t>(fromSeconds * rate));
    return std::vector<float>(samples.begin() + static_cast<long>(from), samples.end());
}
