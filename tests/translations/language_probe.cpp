// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the language the program's texts are shown in for this process's
// locale, and the Yes button's text in it.
#include <QCoreApplication>
#include <cstdio>

#include "base/translations.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString shown = translations::install(app);
    std::printf("%s\n%s\n", qPrintable(shown.left(2)),
                QCoreApplication::translate("QPlatformTheme", "&Yes").toUtf8().constData());
    return 0;
}
