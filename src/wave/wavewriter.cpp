// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wavewriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <sndfile.h>

#include <QFileInfo>
#include <QSaveFile>

namespace {

// The reason with the file's name in front, once.
QString withPath(const QString& path, const QString& why) {
    // Returns `why` unchanged when it already names the file, as a QSaveFile error text can, so
    // the name is not doubled; otherwise it gives "path: why".
    return why.contains(path) ? why : QStringLiteral("%1: %2").arg(path, why);
}

// libsndfile writes through the scratch file's QSaveFile: seeks back to fill
// in the header's sizes when it closes, reads nothing.
sf_count_t fileLength(void* user) {
    // libsndfile's length callback: the size of the scratch file as written so far.
    return static_cast<QSaveFile*>(user)->size();
}

// Turns libsndfile's `whence` into an absolute position. SEEK_SET takes `offset` as it is,
// SEEK_CUR adds the current position, and SEEK_END adds the size. For example, -4 from SEEK_END on
// a 100-byte file seeks to 96. A negative target or a failed seek gives -1; otherwise the call
// returns the new position.
sf_count_t fileSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<QSaveFile*>(user);
    qint64 to = offset;
    if (whence == SEEK_CUR) to += f->pos();
    if (whence == SEEK_END) to += f->size();
    if (to < 0 || !f->seek(to)) return -1;
    return f->pos();
}

// Reports that no bytes were read: the scratch file is opened write-only, and the handle is opened
// with SFM_WRITE.
sf_count_t fileRead(void*, sf_count_t, void*) {
    return 0;
}

// A QSaveFile error (-1) is passed on as 0 bytes written. sf_writef_short then comes back short,
// and write() notices the shortfall.
sf_count_t fileWrite(const void* data, sf_count_t count, void* user) {
    const qint64 n = static_cast<QSaveFile*>(user)->write(static_cast<const char*>(data), count);
    return n < 0 ? 0 : n;
}

sf_count_t fileTell(void* user) {
    return static_cast<QSaveFile*>(user)->pos();
}

}  // namespace

// Opens nothing. open() must succeed before write() and commit() can do anything.
WaveFileWriter::WaveFileWriter(QString path, WaveFormat format) : path_(std::move(path)), format_(format) {}

// sf_close goes first so that libsndfile finishes with the QSaveFile before the scratch file is
// cancelled. After a successful commit() both are null, and nothing happens here.
WaveFileWriter::~WaveFileWriter() {
    // Abandoned: the scratch file goes, the file at `path` stays as it was.
    if (sndfile_) sf_close(sndfile_);
    if (file_) file_->cancelWriting();
}

// `fail` records the reason with the path and tears down whatever was built, leaving the writer
// not open. It then copies the reason to `*error` when one is given.
bool WaveFileWriter::open(QString* error) {
    auto fail = [&](const QString& why) {
        error_ = withPath(path_, why);
        if (sndfile_) sf_close(sndfile_);
        sndfile_ = nullptr;
        if (file_) file_->cancelWriting();
        file_.reset();
        if (error) *error = error_;
        return false;
    };
    // This goes through `fail` like the others, so it also cancels the scratch file already being
    // written.
    if (file_) return fail(QCoreApplication::translate("WaveFileWriter", "already open"));
    // Anything but 16 bits, at least one channel and a positive rate fails. A 24-bit format, for
    // example, is turned away here.
    if (format_.bitsPerSample != 16 || format_.channels < 1 || format_.samplesPerSec <= 0) {
        return fail(QCoreApplication::translate("WaveFileWriter", "only 16-bit PCM can be written"));
    }
    // Checked before any scratch file exists, so a folder at `path` gets its own reason.
    if (QFileInfo(path_).isDir()) return fail(QCoreApplication::translate("WaveFileWriter", "is a folder"));
    // frames() counts only what goes into this file.
    frames_ = 0;
    file_ = std::make_unique<QSaveFile>(path_);
    // The scratch file is made beside the target, or not at all: a folder
    // that does not take it fails here rather than overwriting in place.
    file_->setDirectWriteFallback(false);
    // This makes the scratch file beside `path`; its error text becomes the reason.
    if (!file_->open(QIODevice::WriteOnly)) return fail(file_->errorString());
    // The callbacks go in SF_VIRTUAL_IO's field order: length, seek, read, write, tell.
    SF_VIRTUAL_IO io{fileLength, fileSeek, fileRead, fileWrite, fileTell};
    SF_INFO info{};
    info.samplerate = format_.samplesPerSec;
    info.channels = format_.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // `file_.get()` is the user pointer each callback receives, so `file_` must outlive
    // `sndfile_`.
    sndfile_ = sf_open_virtual(&io, SFM_WRITE, &info, file_.get());
    // With a null handle, sf_strerror gives the error of the open that just failed.
    if (!sndfile_) return fail(QString::fromLocal8Bit(sf_strerror(nullptr)));
    // A reason left from an earlier failed open would otherwise make commit() refuse.
    error_.clear();
    return true;
}

// Without an open handle, the first reason is kept, such as the one from a failed open(), and "not
// open" is only the fallback.
bool WaveFileWriter::write(const int16_t* frames, int frameCount) {
    if (!sndfile_) {
        if (error_.isEmpty())
            error_ = QCoreApplication::translate("WaveFileWriter", "%1: not open").arg(path_);
        return false;
    }
    // A count of zero or less is a success that reaches libsndfile not at all.
    if (frameCount <= 0) return true;
    // `frameCount` counts frames: 100 stereo frames are 200 int16 values.
    const sf_count_t n = sf_writef_short(sndfile_, frames, frameCount);
    // A short write or a file error fails the take. The file's own error text is preferred, and
    // `error_` stays set, so commit() refuses later.
    if (n != frameCount || file_->error() != QFileDevice::NoError) {
        error_ = withPath(path_, file_->error() != QFileDevice::NoError
                                     ? file_->errorString()
                                     : QString::fromLocal8Bit(sf_strerror(sndfile_)));
        return false;
    }
    // Only calls that wrote every frame add to the count.
    frames_ += n;
    return true;
}

bool WaveFileWriter::commit(QString* error) {
    // The first reason is kept, so a failed write() shows through commit(). The scratch file is
    // always cancelled.
    auto fail = [&](const QString& why) {
        if (error_.isEmpty()) error_ = withPath(path_, why);
        if (file_) file_->cancelWriting();
        file_.reset();
        if (error) *error = error_;
        return false;
    };
    // This covers commit() before open(), and commit() a second time after success.
    if (!sndfile_ || !file_) return fail(QCoreApplication::translate("WaveFileWriter", "not open"));
    if (!error_.isEmpty()) {
        // A write failed: nothing goes in place.
        sf_close(sndfile_);
        // Closed first so that libsndfile no longer uses the QSaveFile that `fail` cancels.
        sndfile_ = nullptr;
        return fail(error_);
    }
    // Closing writes the header's sizes.
    const int closed = sf_close(sndfile_);
    sndfile_ = nullptr;
    if (closed != 0) return fail(QString::fromLocal8Bit(sf_error_number(closed)));
    // QSaveFile::commit() renames the finished scratch file over `path`.
    if (!file_->commit()) return fail(file_->errorString());
    file_.reset();
    return true;
}

// Works in place on the file itself, with no scratch copy. It checks the 12-byte RIFF/WAVE header
// and then walks the chunks to "data".
bool repairCutWaveFile(const QString& path, QString* why) {
    const auto fail = [&](const QString& text) {
        if (why) *why = text;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return fail(file.errorString());
    const qint64 size = file.size();
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return fail(QCoreApplication::translate("WaveFileWriter", "not a WAVE file"));
    // Reads four bytes little-endian. The uchar casts keep bytes above 0x7F from sign-extending.
    const auto le32 = [](const QByteArray& b, int at) {
        return static_cast<quint32>(static_cast<uchar>(b[at])) | static_cast<quint32>(static_cast<uchar>(b[at + 1])) << 8 |
               static_cast<quint32>(static_cast<uchar>(b[at + 2])) << 16 |
               static_cast<quint32>(static_cast<uchar>(b[at + 3])) << 24;
    };
    // Writes `value` little-endian at `at`. It gives false when the seek or the 4-byte write
    // fails.
    const auto put32 = [&](qint64 at, quint32 value) {
        const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                               static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 24) & 0xFF)};
        return file.seek(at) && file.write(bytes, 4) == 4;
    };
    // The chunks before the sound: "fmt " gives the frame's size.
    qint64 at = 12;
    int blockAlign = 0;
    // At most 64 chunks, and only while a whole 8-byte chunk header fits. A damaged file therefore
    // cannot keep the walk going.
    for (int chunks = 0; chunks < 64 && at + 8 <= size; ++chunks) {
        if (!file.seek(at)) break;
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8) break;
        const quint32 length = le32(chunk, 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray fmt = file.read(16);
            if (fmt.size() < 16) break;
            // Bytes 12 and 13 of the "fmt " body hold the WAVE block align, the size of one frame:
            // 4 for 16-bit stereo.
            blockAlign = static_cast<uchar>(fmt[12]) | static_cast<uchar>(fmt[13]) << 8;
        } else if (chunk.startsWith("data")) {
            if (blockAlign <= 0)
                return fail(
                    QCoreApplication::translate("WaveFileWriter", "no sound format before the sound"));
            // The size counts only the bytes really there, rounded down to whole frames. With a
            // 1003-byte file, "data" at 36 and a block align of 4, it gives (1003-44)/4*4 = 956.
            // The end becomes 1000 and the RIFF size 992.
            const qint64 bytes = (size - at - 8) / blockAlign * blockAlign;
            // Both sizes are 32-bit fields, and the RIFF size also counts the header bytes before
            // the sound.
            if (bytes > 0xFFFFFFFFLL - 64)
                return fail(QCoreApplication::translate("WaveFileWriter", "too long for a WAVE file"));
            const qint64 end = at + 8 + bytes;
            // This sets the data size, then the RIFF size (everything after its first 8 bytes). It
            // then cuts the file at the last whole frame and flushes.
            if (!put32(at + 4, static_cast<quint32>(bytes)) || !put32(4, static_cast<quint32>(end - 8)) ||
                !file.resize(end) || !file.flush()) {
                return fail(file.errorString());
            }
            return true;
        }
        // Skips the header and the body, plus the pad byte that follows a body of odd length.
        at += 8 + length + (length & 1);
    }
    return fail(QCoreApplication::translate("WaveFileWriter", "no sound in the file"));
}

QString scratchTakeTemplate(const QString& folder) {
    // scratchTakeOwner expects six letters or digits where the X's stand.
    return folder + QStringLiteral("/take-%1-XXXXXX.wav").arg(QCoreApplication::applicationPid());
}

// Matches the bare file name only, not a path. "take-4242-a1B2c3.wav" gives 4242, and any other
// name gives 0.
qint64 scratchTakeOwner(const QString& fileName) {
    // Static, so the pattern is built once.
    static const QRegularExpression name(QStringLiteral("^take-([0-9]+)-[A-Za-z0-9]{6}\\.wav$"));
    const QRegularExpressionMatch m = name.match(fileName);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}
