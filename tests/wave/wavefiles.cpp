// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "wavefiles.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <sndfile.h>

// Reads every frame through libsndfile as interleaved 16-bit samples. If the file cannot be
// opened, the default WaveFile is returned; ok is set only when the full frame count is read.
WaveFile readWave(const QString& path) {
    WaveFile w;
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f) return w;
    w.channels = info.channels;
    w.rate = info.samplerate;
    w.format = info.format;
    // One slot per sample: frames × channels.
    w.samples.resize(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t got = sf_readf_short(f, w.samples.data(), info.frames);
    sf_close(f);
    w.ok = got == info.frames;
    return w;
}

namespace {

// Uses memcpy so that unaligned offsets can be read. The value is in host byte order.
uint32_t u32(const QByteArray& b, int at) {
    uint32_t v = 0;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}
uint16_t u16(const QByteArray& b, int at) {
    uint16_t v = 0;
    std::memcpy(&v, b.constData() + at, 2);
    return v;
}

}  // namespace

// Reads the fixed offsets of the first 44 bytes of the header. The file size is set first, so it
// is filled even when the file is too short for a header.
WaveHeader readWaveHeader(const QString& path) {
    WaveHeader h;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return h;
    h.fileSize = f.size();
    const QByteArray b = f.read(44);
    if (b.size() < 44) return h;
    h.riff = b.mid(0, 4);
    h.riffSize = u32(b, 4);
    h.wave = b.mid(8, 4);
    h.fmt = b.mid(12, 4);
    h.fmtSize = u32(b, 16);
    h.formatTag = u16(b, 20);
    h.channels = u16(b, 22);
    h.sampleRate = u32(b, 24);
    h.byteRate = u32(b, 28);
    h.blockAlign = u16(b, 32);
    h.bitsPerSample = u16(b, 34);
    h.data = b.mid(36, 4);
    h.dataSize = u32(b, 40);
    return h;
}

QByteArray toneSamples(double frequency, double seconds, double amplitude) {
    // The frame count is truncated. For example, 1.5 s gives 66150 frames and 264600 bytes.
    const int frames = static_cast<int>(seconds * 44100);
    QByteArray out(frames * 4, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / 44100.0)));
        std::memcpy(out.data() + 4 * i, &v, 2);
        // The same value is written to both channels, so the tone is the same on left and right.
        std::memcpy(out.data() + 4 * i + 2, &v, 2);
    }
    return out;
}

bool writeToneWave(const QString& path, double frequency, double seconds, double amplitude) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f) return false;
    const QByteArray s = toneSamples(frequency, seconds, amplitude);
    // Four bytes make one stereo 16-bit frame.
    const sf_count_t frames = s.size() / 4;
    const bool ok = sf_writef_short(f, reinterpret_cast<const short*>(s.constData()), frames) == frames;
    sf_close(f);
    return ok;
}

// Averages the channels of each frame and divides by 32768, giving values from −1 up to just under
// 1. The result is empty when there are no channels.
std::vector<float> monoMix(const WaveFile& w) {
    std::vector<float> out;
    if (w.channels <= 0) return out;
    out.resize(w.samples.size() / static_cast<size_t>(w.channels));
    for (size_t i = 0; i < out.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < w.channels; ++c) sum += w.samples[i * static_cast<size_t>(w.channels) + static_cast<size_t>(c)];
        out[i] = sum / static_cast<float>(w.channels) / 32768.0f;
    }
    return out;
}

// A canonical 44-byte PCM header: 176400 bytes per second is 44100 × 4. The RIFF size is 36 +
// data, and the file size is 44 + data, with nothing else after the data.
void expectCanonicalPcmHeader(const WaveHeader& h) {
    EXPECT_EQ(h.riff, QByteArray("RIFF"));
    EXPECT_EQ(h.wave, QByteArray("WAVE"));
    EXPECT_EQ(h.fmt, QByteArray("fmt "));
    EXPECT_EQ(h.fmtSize, 16u);
    EXPECT_EQ(h.formatTag, 1u);  // PCM
    EXPECT_EQ(h.channels, 2u);
    EXPECT_EQ(h.sampleRate, 44100u);
    EXPECT_EQ(h.byteRate, 176400u);
    EXPECT_EQ(h.blockAlign, 4u);
    EXPECT_EQ(h.bitsPerSample, 16u);
    EXPECT_EQ(h.data, QByteArray("data"));
    EXPECT_EQ(h.riffSize, 36u + h.dataSize);
    EXPECT_EQ(h.fileSize, 44 + static_cast<qint64>(h.dataSize));
}
