// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// Replaces a file as a whole or not at all. The new content goes into a fresh
// file beside the target; every write, the flush to the disk and the close are
// checked, and only then is the new file renamed over the old one. On any
// failure the new file is removed and the old one stays exactly as it was.
//
// A target that is a symbolic link has its final file replaced; the link
// stays a link. An existing target that is not a regular file, or that the
// user may not write, is never replaced.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(QString path);
    ~AtomicFileWriter();  // an uncommitted file is discarded
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the new file beside the target. False when it cannot be made.
    bool open();
    // Appends all of `bytes`; false (and the writer fails) when any is not written.
    bool write(QByteArrayView bytes);
    // Flushes the new file to the disk and renames it over the target.
    // True only when the target now holds everything written.
    bool commit();
    // Removes the new file; the target is left alone.
    void discard();

    const QString& path() const { return path_; }
    // Why the last step failed, for a line on standard error or a message.
    const QString& errorString() const { return error_; }

private:
    bool fail(const QString& what, int err);

    QString path_;
    QByteArray target_;     // the file that is replaced, links resolved
    QByteArray temporary_;  // the new file while it is written
    int fd_ = -1;
    bool failed_ = false;
    QString error_;
};

// The whole file in one call: true when `path` holds `bytes` afterwards; else
// the old file is unchanged and `error` (when given) says why.
bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* error = nullptr);
