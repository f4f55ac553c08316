#include "wave/cmddlg.h"

#include <QFileInfo>
#include <QStringList>

#include "app/toolkit/dialogs.h"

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
            d.replace(d.size() - list.size() - 1, list.size(), list);  // ";" between patterns becomes " "
            out << d;
        } else {
            out << description + QStringLiteral(" (") + list + QLatin1Char(')');
        }
    }
    return out.join(QStringLiteral(";;"));
}

bool CmdDlg::ShowSave() {
    QString path = dialogs_.saveFileName(QString(), qtFilter(filter_));
    if (path.isEmpty()) {
        FullPathFilename.clear();
        FileTitle.clear();
        return false;
    }
    const QFileInfo fi(path);
    if (!defaultExt_.isEmpty() && fi.suffix().isEmpty() && !fi.fileName().isEmpty()) {
        if (!path.endsWith(QLatin1Char('.'))) path += QLatin1Char('.');
        path += defaultExt_;
    }
    FullPathFilename = path;
    FileTitle = QFileInfo(path).fileName();
    return true;
}
