// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The About window's texts, held scrambled in the program's resources.
namespace resourcetext {

constexpr int kAboutText = 101;   // the description (ending in the mail address), then the donation page
constexpr int kReadMeText = 102;  // the text written to readme.txt

// Each stored byte exclusive-or the key gives the character's code.
QByteArray unscramble(const QByteArray& stored);

// The unscrambled bytes of resource `id`; empty when there is no such resource.
QByteArray loadBytes(int id);
// The same as text, one character per byte.
QString load(int id);

// The parts of resource 101.
QString description(const QString& aboutText);   // its first 1075 characters
QString mailAddress(const QString& aboutText);   // the 26 characters from character 1050 on
QString donationPage(const QString& aboutText);  // the line that follows the description

}  // namespace resourcetext
