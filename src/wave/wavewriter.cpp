// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wavewriter.h"

#include <QSaveFile>

// Placeholder until the writer lands.
WaveFileWriter::WaveFileWriter(QString path, WaveFormat format) : path_(std::move(path)), format_(format) {}
WaveFileWriter::~WaveFileWriter() = default;
bool WaveFileWriter::open(QString* error) {
    if (error) *error = QStringLiteral("not built yet");
    return false;
}
bool WaveFileWriter::write(const int16_t*, int) { return false; }
bool WaveFileWriter::commit(QString* error) {
    if (error) *error = QStringLiteral("not built yet");
    return false;
}
