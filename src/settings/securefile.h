// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The settings file in the profile (INI) format: "[Section]" lines, then
// "Key=Value" lines. Sections and keys are matched ignoring letter case; the
// first of several equal sections or keys is the one read and written.
// Values are read with the blanks at either end removed. A UTF-8 byte-order
// mark at the start of the file is skipped on reading and kept on writing; one
// at the start of a value is part of the value.
//
// The file is read once when the object is made. Reads answer from that
// copy; writes change the copy, and save() puts it back on disk in one
// atomic replacement, keeping every line that no write touched byte for byte.
class SecureFile {
public:
    explicit SecureFile(QString path);

    const QString& path() const { return path_; }

    // The value of `key` in `section`, or `defaultValue` when either is missing.
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;

    // The leading decimal number of the value, with its sign ("12abc" is 12,
    // "-2" is -2); a value that does not start with a number, or a missing key,
    // gives `defaultValue`. Numbers beyond the range of int stop at its ends.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    bool hasKey(const QString& section, const QString& key) const;

    // Sets one key: an existing key gets the new value in its own line, a
    // missing key is added after the last line of its section, a missing
    // section is added at the end of the file. Line breaks in `value` become
    // blanks. Writing a value that the key already reads as (blanks at its
    // ends aside) leaves the line byte for byte.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);

    // Replaces the file with the changed content in one atomic write
    // (base/atomicfile.h). True when the file holds what was written
    // (also when nothing changed). When the file cannot be written (read-only,
    // no folder, disk full) or could not be read in the first place, the file
    // stays as it was and one line goes to standard error.
    bool save();

private:
    int findSection(const QByteArray& section) const;
    int findKey(int sectionLine, const QByteArray& key) const;
    int sectionEnd(int sectionLine) const;
    QByteArray lineEnding() const;

    QString path_;
    QList<QByteArray> lines_;  // each with its own line ending; the last may have none
    bool unreadable_ = false;  // exists but could not be read: never replaced
    bool byteOrderMark_ = false;  // the file starts with UTF-8's mark, written back in front
    bool changed_ = false;
};
