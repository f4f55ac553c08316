// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "wave/wavecapture.h"

class QSaveFile;
typedef struct sf_private_tag SNDFILE;

// Writes a WAVE file (16-bit PCM, by default stereo at 44100) as a whole or
// not at all: the frames go to a scratch file beside `path`, and commit()
// puts it in place (a rename), so that a file already there is replaced only
// by a complete new one. A writer destroyed before commit(), or whose write
// failed, leaves `path` as it was and no scratch file behind. A new file gets
// the umask's permissions, a replaced one keeps its own.
class WaveFileWriter {
  public:
    explicit WaveFileWriter(QString path, WaveFormat format = {});
    ~WaveFileWriter();
    WaveFileWriter(const WaveFileWriter&) = delete;
    WaveFileWriter& operator=(const WaveFileWriter&) = delete;

    bool open(QString* error = nullptr);
    // Interleaved frames of the format's channels.
    bool write(const int16_t* frames, int frameCount);
    bool commit(QString* error = nullptr);
    int64_t frames() const { return frames_; }
    // Why open(), write() or commit() failed, with the file's name.
    QString errorText() const { return error_; }

  private:
    QString path_;
    WaveFormat format_;
    std::unique_ptr<QSaveFile> file_;
    SNDFILE* sndfile_ = nullptr;
    int64_t frames_ = 0;
    QString error_;
};

// Makes a WAVE file cut off while it was written (the program killed during a
// take) whole again: the RIFF and data sizes in its header are set from the
// bytes really there, and a last partial frame is cut away. False (with why)
// when it is not a WAVE file whose sound can be found.
bool repairCutWaveFile(const QString& path, QString* why = nullptr);

// The name a scratch take gets in `folder`, marked with this process's id,
// and the id in such a name (0: not one of them).
QString scratchTakeTemplate(const QString& folder);
qint64 scratchTakeOwner(const QString& fileName);
