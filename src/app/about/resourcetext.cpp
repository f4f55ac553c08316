// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about/resourcetext.h"

#include <QFile>

#include "app/about/resourcekey.h"

namespace resourcetext {

namespace {
// kMailStart + kMailLength = 1049 + 26 = 1075, so the mail address is the last 26 characters of
// the description. The donation page follows straight after.
constexpr int kDescriptionLength = 1075;
constexpr int kMailStart = 1049;  // character 1050, counting from 1
constexpr int kMailLength = 26;
}  // namespace

// Exclusive-or with the same key undoes itself, so this applies the scrambler's own byte function
// again. The buffer can start uninitialised because every byte is written.
QByteArray unscramble(const QByteArray& stored) {
    QByteArray plain(stored.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < stored.size(); ++i) {
        plain[i] = static_cast<char>(scrambleByte(static_cast<unsigned char>(stored[i])));
    }
    return plain;
}

QByteArray loadBytes(int id) {
    QFile file(QStringLiteral(":/BITMAP/") + QString::number(id));
    // A missing resource gives empty bytes. The text is then empty, and left() and mid() on it
    // give empty description, mail and page.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return unscramble(file.readAll());
}

// Latin-1 maps each byte to the character with the same code.
QString load(int id) {
    return QString::fromLatin1(loadBytes(id));
}

QString description(const QString& aboutText) {
    return aboutText.left(kDescriptionLength);
}

QString mailAddress(const QString& aboutText) {
    return aboutText.mid(kMailStart, kMailLength);
}

QString donationPage(const QString& aboutText) {
    // trimmed() drops the whitespace and line ends around the page line.
    return aboutText.mid(kDescriptionLength).trimmed();
}

}  // namespace resourcetext
