// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/writetarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString refuse(QString* why, const QString& reason) {
    if (why) *why = reason;
    return {};
}

// The real path of an existing folder, without links; empty when it is missing.
QString realFolder(const QString& folder) {
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(folder).constData(), resolved)) return {};
    return QFile::decodeName(resolved);
}

bool isInside(const QString& file, const QString& folder) {
    return file.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

}  // namespace

QString resolveWriteTarget(const QString& path, const QString& folder, QString* why) {
    QString current = QFileInfo(path).absoluteFilePath();
    struct stat st {};
    if (::lstat(QFile::encodeName(current).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;

    // Follow the chain one link at a time: each relative link is read from the
    // folder of the link that names it.
    int hops = 0;
    bool exists = true;
    while (true) {
        if (++hops > 40) return refuse(why, QStringLiteral("too many levels of symbolic links"));
        const QByteArray link = QFile::encodeName(current);
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer - 1);
        if (n < 0) return refuse(why, QString::fromLocal8Bit(std::strerror(errno)));
        buffer[n] = '\0';
        const QString next = QFile::decodeName(buffer);
        current = QDir::cleanPath(QDir(QFileInfo(current).absolutePath()).absoluteFilePath(next));
        if (::lstat(QFile::encodeName(current).constData(), &st) != 0) {
            exists = false;
            break;
        }
        if (!S_ISLNK(st.st_mode)) break;
    }

    // The end of the chain, named through the real path of its folder, so that
    // the folder test below cannot be fooled by a linked folder.
    const QFileInfo end(current);
    const QString endFolder = realFolder(end.absolutePath());
    if (endFolder.isEmpty()) return refuse(why, QStringLiteral("the link points into a folder that does not exist"));
    const QString target = QDir(endFolder).absoluteFilePath(end.fileName());

    if (!folder.isEmpty()) {
        const QString own = realFolder(folder);
        if (own.isEmpty() || !isInside(target, own))
            return refuse(why, QStringLiteral("it is a link that leads out of %1").arg(folder));
    }
    const uid_t me = ::geteuid();
    if (exists) {
        if (!S_ISREG(st.st_mode)) return refuse(why, QStringLiteral("it is a link to something that is not a file"));
        if (st.st_uid != me) return refuse(why, QStringLiteral("it is a link to a file another user owns"));
    } else {
        struct stat dir {};
        if (::stat(QFile::encodeName(endFolder).constData(), &dir) != 0 || dir.st_uid != me)
            return refuse(why, QStringLiteral("it is a link into a folder another user owns"));
    }
    return target;
}

QString resolveOwnFileTarget(const QString& path, QString* why) {
    return resolveWriteTarget(path, QFileInfo(path).absolutePath(), why);
}
