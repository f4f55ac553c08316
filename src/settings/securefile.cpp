// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/securefile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "base/atomicfile.h"
#include "base/writetarget.h"

#include <climits>
#include <cstdio>

namespace {

// A settings file is a few hundred bytes; anything far larger is not ours to
// load into memory or to rewrite.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// The UTF-8 byte-order mark some editors put in front of a text file.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char foldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    }
    return true;
}

// [begin, end) of `line` without its line ending.
qsizetype contentEnd(const QByteArray& line) {
    qsizetype end = line.size();
    if (end > 0 && line[end - 1] == '\n') --end;
    if (end > 0 && line[end - 1] == '\r') --end;
    return end;
}

QByteArrayView trimmed(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.sliced(begin, end - begin);
}

// The name of a "[Section]" line, or nothing when the line is not one.
bool sectionName(const QByteArray& line, QByteArrayView* name) {
    const QByteArrayView text = trimmed(QByteArrayView(line).first(contentEnd(line)));
    if (text.isEmpty() || text[0] != '[') return false;
    qsizetype close = text.indexOf(']');
    if (close < 0) close = text.size();
    *name = trimmed(text.sliced(1, close - 1));
    return true;
}

// Splits a "Key=Value" line; comment lines and lines without "=" are no key.
bool keyLine(const QByteArray& line, QByteArrayView* key, QByteArrayView* value, qsizetype* valueStart = nullptr) {
    const qsizetype end = contentEnd(line);
    const QByteArrayView text(line.constData(), end);
    const QByteArrayView lead = trimmed(text);
    if (lead.isEmpty() || lead[0] == ';' || lead[0] == '#' || lead[0] == '[') return false;
    const qsizetype eq = text.indexOf('=');
    if (eq < 0) return false;
    *key = trimmed(text.first(eq));
    *value = trimmed(text.sliced(eq + 1));
    if (valueStart) {
        qsizetype start = eq + 1;
        while (start < end && isBlank(text[start])) ++start;
        *valueStart = start;
    }
    return true;
}

bool isBlankLine(const QByteArray& line) { return trimmed(QByteArrayView(line).first(contentEnd(line))).isEmpty(); }

QString valueText(QByteArrayView value) {
    // A value may itself start with U+FEFF: it is a character here, not a mark.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8(value);
}

// The bytes written for `value`: one line.
QByteArray valueBytes(const QString& value) {
    QByteArray bytes = value.toUtf8();
    bytes.replace('\r', ' ');
    bytes.replace('\n', ' ');
    return bytes;
}

// Ends a line that has no line ending yet. A line that ends in a lone CR (a
// file cut after it) gets only the LF, so the CR stays no part of its value.
void endLine(QByteArray& line, const QByteArray& eol) {
    if (line.endsWith('\n')) return;
    if (line.endsWith('\r')) line += '\n';
    else line += eol;
}

}  // namespace

SecureFile::SecureFile(QString path) : path_(std::move(path)) {
    const QFileInfo info(path_);
    if (!info.exists() && !info.isSymLink()) return;  // a missing file reads as empty
    QFile file(path_);
    if (!info.isFile() || info.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly)) {
        unreadable_ = true;
        return;
    }
    const QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        unreadable_ = true;
        return;
    }
    // The mark is no part of the first line: without it "[SETINGAN UTAMA]" is a section.
    qsizetype start = 0;
    if (all.startsWith(kByteOrderMark)) {
        byteOrderMark_ = true;
        start = 3;
    }
    while (start < all.size()) {
        qsizetype nl = all.indexOf('\n', start);
        const qsizetype end = nl < 0 ? all.size() : nl + 1;
        lines_.append(all.sliced(start, end - start));
        start = end;
    }
}

int SecureFile::findSection(const QByteArray& section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        QByteArrayView name;
        if (sectionName(lines_[i], &name) && sameName(name, section)) return i;
    }
    return -1;
}

// One past the last line of the section that starts at `sectionLine`.
int SecureFile::sectionEnd(int sectionLine) const {
    int i = sectionLine + 1;
    QByteArrayView name;
    while (i < lines_.size() && !sectionName(lines_[i], &name)) ++i;
    return i;
}

int SecureFile::findKey(int sectionLine, const QByteArray& key) const {
    if (sectionLine < 0) return -1;
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        QByteArrayView name, value;
        if (keyLine(lines_[i], &name, &value) && sameName(name, key)) return i;
    }
    return -1;
}

QByteArray SecureFile::lineEnding() const {
    for (const QByteArray& line : lines_) {
        if (line.endsWith('\n')) return line.endsWith("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    }
    return QByteArray("\n");
}

QString SecureFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const int line = findKey(findSection(section.toUtf8()), key.toUtf8());
    if (line < 0) return defaultValue;
    QByteArrayView name, value;
    keyLine(lines_[line], &name, &value);
    return valueText(value);
}

int SecureFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const int line = findKey(findSection(section.toUtf8()), key.toUtf8());
    if (line < 0) return defaultValue;
    QByteArrayView name, value;
    keyLine(lines_[line], &name, &value);
    qsizetype i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    if (i >= value.size() || value[i] < '0' || value[i] > '9') return defaultValue;
    long long number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        if (number <= INT_MAX) number = number * 10 + (value[i] - '0');
    }
    if (negative) number = -number;
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}

bool SecureFile::hasKey(const QString& section, const QString& key) const {
    return findKey(findSection(section.toUtf8()), key.toUtf8()) >= 0;
}

void SecureFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QByteArray sectionBytes = section.toUtf8();
    const QByteArray keyBytes = key.toUtf8();
    const QByteArray bytes = valueBytes(value);
    const QByteArray eol = lineEnding();
    const int sectionLine = findSection(sectionBytes);
    const int line = findKey(sectionLine, keyBytes);

    if (line >= 0) {
        QByteArrayView name, old;
        qsizetype valueStart = 0;
        QByteArray& text = lines_[line];
        keyLine(text, &name, &old, &valueStart);
        // When the line would read back as it reads now, it stays byte for
        // byte: blanks around the value are not read, so they are not written
        // again either (each save would otherwise add them once more).
        const QString now = valueText(old);
        if (now == valueText(trimmed(value.toUtf8())) || now == valueText(trimmed(bytes))) return;
        // The old value, blanks after it included, makes way for the new one.
        const QByteArray ending = text.sliced(contentEnd(text));
        text = text.first(valueStart) + bytes + ending;
        changed_ = true;
        return;
    }

    const QByteArray newLine = keyBytes + '=' + bytes + eol;
    if (sectionLine >= 0) {
        // After the section's last line that is not blank, so that blank lines
        // before the next section stay where they are.
        int last = sectionEnd(sectionLine) - 1;
        while (last > sectionLine && isBlankLine(lines_[last])) --last;
        endLine(lines_[last], eol);
        lines_.insert(last + 1, newLine);
    } else {
        if (!lines_.isEmpty()) {
            endLine(lines_.last(), eol);
            if (!isBlankLine(lines_.last())) lines_.append(eol);
        }
        lines_.append('[' + sectionBytes + ']' + eol);
        lines_.append(newLine);
    }
    changed_ = true;
}

void SecureFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

bool SecureFile::save() {
    if (!changed_) return true;
    QString reason;
    const QFileInfo info(path_);
    if (unreadable_) {
        reason = QStringLiteral("it could not be read, so it is left as it is");
    } else if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))) {
        reason = QStringLiteral("the file is read-only");
    } else if (const QString target = resolveOwnFileTarget(path_, &reason); target.isEmpty()) {
        // a link that leads elsewhere: `reason` says where
    } else {
        QByteArray all;
        if (byteOrderMark_) all += kByteOrderMark;
        for (const QByteArray& line : lines_) all += line;
        if (writeFileAtomically(target, all, &reason)) {
            changed_ = false;
            return true;
        }
    }
    std::fprintf(stderr, "vemo-piano: settings not saved to %s (%s); they last for this run only\n",
                 qPrintable(path_), qPrintable(reason));
    return false;
}
