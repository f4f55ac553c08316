// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/cmddlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "base/dialogs.h"

// Turns "Description|patterns" pairs, patterns split by ";", into Qt's form:
// "Wave|*.wav;*.wv|All|*.*" gives "Wave (*.wav *.wv);;All (*.*)". Parts go two at a time, so a
// last description without patterns is dropped.
QString CmdDlg::qtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        const QString list = patterns.join(QLatin1Char(' '));
        // Qt reads the patterns from the parentheses at the end of the text.
        const bool shown = description.endsWith(QLatin1Char(')')) &&
                           (description.endsWith(QLatin1Char('(') + list + QLatin1Char(')')) ||
                            description.endsWith(QLatin1Char('(') + patterns.join(QLatin1Char(';')) + QLatin1Char(')')));
        if (shown) {
            QString d = description;
            // Both joined lists have the same length, so the parenthesized patterns start at the
            // same place whichever form the description ends with.
            d.replace(d.size() - list.size() - 1, list.size(), list);  // ";" between patterns becomes " "
            out << d;
        } else {
            out << description + QStringLiteral(" (") + list + QLatin1Char(')');
        }
    }
    return out.join(QStringLiteral(";;"));
}

QString CmdDlg::startFolder() {
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QFileInfo(music).isDir()) return music;
    return QDir::homePath();
}

QString CmdDlg::suggestedPath(const QDateTime& now) const {
    const QDir folder(startFolder());
    const QString stem = QStringLiteral("Vemo ") + now.toString(QStringLiteral("yyyy-MM-dd HH-mm"));
    const QString ext = defaultExt_.isEmpty() ? QString() : QLatin1Char('.') + defaultExt_;
    QString path = folder.filePath(stem + ext);
    // Tries " (2)" through " (999)" before the extension; past that the last name tried is
    // returned even if it exists, and ShowSave asks before replacing it.
    for (int n = 2; QFileInfo::exists(path) && n < 1000; ++n) {
        path = folder.filePath(stem + QStringLiteral(" (%1)").arg(n) + ext);
    }
    return path;
}

bool CmdDlg::ShowSave() {
    QString suggestion = FullPathFilename.isEmpty() ? suggestedPath(QDateTime::currentDateTime()) : FullPathFilename;
    for (;;) {
        QString path = dialogs_.saveFileName(QString(), qtFilter(filter_), suggestion);
        if (path.isEmpty()) {
            // Cancelling clears both results, so no earlier choice is left for the caller.
            FullPathFilename.clear();
            FileTitle.clear();
            return false;
        }
        const QFileInfo fi(path);
        // Adds the default extension only to a name without one: with "wav", "take" and "take."
        // both become "take.wav".
        if (!defaultExt_.isEmpty() && fi.suffix().isEmpty() && !fi.fileName().isEmpty()) {
            if (!path.endsWith(QLatin1Char('.'))) path += QLatin1Char('.');
            path += defaultExt_;
        }
        const QFileInfo chosen(path);
        if (chosen.exists()) {
            const QString question =
                QCoreApplication::translate("CmdDlg", "%1 already exists.\nDo you want to replace it?")
                    .arg(chosen.fileName());
            // Any answer but Yes reopens the dialog with this path offered.
            if (dialogs_.messageBox(question, MsgIcon::Question, MsgButtons::YesNo, QString()) != MsgResult::Yes) {
                suggestion = path;
                continue;
            }
        }
        FullPathFilename = path;
        FileTitle = chosen.fileName();
        return true;
    }
}
