// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace translations {

QStringList shipped() {
    QStringList languages;
    for (const QString& name : QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("vemo-piano_*.qm")})) {
        languages << name.mid(11, name.size() - 11 - 3);
    }
    return languages;
}

QString install(QCoreApplication& app) {
    const QLocale locale = QLocale::system();
    // The translators live as long as the application.
    auto* own = new QTranslator(&app);
    if (!own->load(locale, QStringLiteral("vemo-piano"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        delete own;
        return QStringLiteral("en");
    }
    QCoreApplication::installTranslator(own);
    // Qt's own words (Yes, No, Cancel, the file dialog) in the same language,
    // where Qt ships it; the program's file carries the few Qt lacks.
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(own->language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    } else {
        delete qt;
    }
    return own->language();
}

}  // namespace translations
