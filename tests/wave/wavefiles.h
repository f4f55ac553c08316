// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// WAVE files as a test finds them on disk.
struct WaveFile {
    bool ok = false;
    int channels = 0;
    int rate = 0;
    int format = 0;                // libsndfile's SF_FORMAT_* of the file
    std::vector<int16_t> samples;  // interleaved
};

WaveFile readWave(const QString& path);

// The fields of a canonical 44-byte PCM WAVE header, read from the bytes.
struct WaveHeader {
    QByteArray riff, wave, fmt, data;
    uint32_t riffSize = 0, fmtSize = 0, byteRate = 0, dataSize = 0, sampleRate = 0;
    uint16_t formatTag = 0, channels = 0, blockAlign = 0, bitsPerSample = 0;
    qint64 fileSize = 0;
};
WaveHeader readWaveHeader(const QString& path);
// Expects the header of a 16-bit stereo PCM file at 44100 per second whose
// sizes agree with its data.
void expectCanonicalPcmHeader(const WaveHeader& h);

// Writes a sine tone, 16-bit stereo at 44100, as a WAVE file.
bool writeToneWave(const QString& path, double frequency, double seconds, double amplitude = 0.5);
// The same tone as raw 16-bit little-endian stereo samples.
QByteArray toneSamples(double frequency, double seconds, double amplitude = 0.5);

// The mean of the channels, -1.0 .. 1.0.
std::vector<float> monoMix(const WaveFile& w);
