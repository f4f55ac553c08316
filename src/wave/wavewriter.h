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
