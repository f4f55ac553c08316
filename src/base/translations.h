// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The program's texts in the desktop's language.
namespace translations {

// The languages the program is shipped in besides English ("de", "es", "id").
QStringList shipped();

// Installs, for the languages the desktop asks for (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, in that order), the program's own translation and Qt's
// for its standard buttons and file dialogs. Returns the language the
// program's texts are shown in: "en" when none of the wanted ones is shipped.
// Only the window calls this: what the command line prints stays English.
QString install(QCoreApplication& app);

}  // namespace translations
