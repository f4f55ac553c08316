// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

// Set by the build: where the installed documentation and data folders are,
// seen from the installed executable's folder, and the documentation folder itself.
#ifndef VEMO_BIN_TO_DOC
#define VEMO_BIN_TO_DOC "../share/doc/vemo-piano"
#endif
#ifndef VEMO_BIN_TO_DATA
#define VEMO_BIN_TO_DATA "../share"
#endif
#ifndef VEMO_INSTALLED_DOC
#define VEMO_INSTALLED_DOC "/usr/local/share/doc/vemo-piano"
#endif

namespace {

constexpr const char* kFolderName = "vemo-piano";
constexpr const char* kSettingsName = "Vemo.cfg";
constexpr const char* kReadmeName = "Readme First.htm";

QString child(const QString& folder, const QString& name) {
    return QDir::cleanPath(folder + QLatin1Char('/') + name);
}

bool isWritableFolder(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

// True when `folder` is a real folder (no link) owned by us and closed to others.
bool isPrivateFolder(const QString& folder) {
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

QString ensurePrivateFolder(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return QString();
    return isPrivateFolder(folder) ? folder : QString();
}

// The executable of a build tree (CMake's cache beside it) or of an installed
// program (its desktop entry or documentation where the install puts them):
// files an earlier version left beside it are the user's, not a portable copy's.
bool isBuiltOrInstalled(const QString& executableFolder) {
    return QFileInfo::exists(child(executableFolder, QStringLiteral("CMakeCache.txt"))) ||
           QFileInfo::exists(child(executableFolder, QStringLiteral(VEMO_BIN_TO_DATA "/applications/vemo-piano.desktop"))) ||
           QFileInfo::exists(child(executableFolder, QStringLiteral(VEMO_BIN_TO_DOC) + QLatin1Char('/') +
                                                         QLatin1String(kReadmeName)));
}

QString userFolder(QStandardPaths::StandardLocation base) {
    QString root = QStandardPaths::writableLocation(base);
    if (root.isEmpty()) root = QDir::homePath();
    const QString folder = child(root, QLatin1String(kFolderName));
    QDir().mkpath(folder);
    return folder;
}

// The melody file names: five slots of track 1, five of track 2.
QStringList melodyNames() {
    QStringList names;
    for (const char* prefix : {"AutoRec", "AutoRec2"}) {
        for (int slot = 0; slot < 5; ++slot) names << QLatin1String(prefix) + QString::number(slot);
    }
    return names;
}

bool samePlace(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool isPlainFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

// Moves the files `names` that exist in `from` into `to`, keeping what is
// already there. Appends a line for what moved and one for what stayed.
void moveFiles(const QStringList& names, const QString& from, const QString& to, QStringList& report) {
    if (from.isEmpty() || to.isEmpty() || samePlace(from, to)) return;
    QStringList moved, kept, failed;
    for (const QString& name : names) {
        const QString source = child(from, name);
        if (!isPlainFile(source)) continue;
        const QString target = child(to, name);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            kept << name;
            continue;
        }
        QDir().mkpath(to);
        if (QFile::rename(source, target)) {
            moved << name;
        } else {
            failed << name;
        }
    }
    const QString fromTo = QStringLiteral(" from %1 to %2").arg(from, to);
    if (!moved.isEmpty()) report << QStringLiteral("moved ") + moved.join(QStringLiteral(", ")) + fromTo;
    if (!kept.isEmpty()) {
        report << QStringLiteral("left %1 in %2: %3 already has %4")
                      .arg(kept.join(QStringLiteral(", ")), from, to,
                           kept.size() == 1 ? QStringLiteral("one") : QStringLiteral("them"));
    }
    if (!failed.isEmpty()) report << QStringLiteral("could not move ") + failed.join(QStringLiteral(", ")) + fromTo;
}

}  // namespace

QString privateTempFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isWritableFolder(runtime)) {
        const QString folder = ensurePrivateFolder(runtime + QLatin1Char('/') + QLatin1String(kFolderName));
        if (!folder.isEmpty()) return folder;
    }
    const QString folder = QDir::tempPath() + QLatin1Char('/') + QLatin1String(kFolderName) + QLatin1Char('-') +
                           QString::number(::getuid());
    return ensurePrivateFolder(folder);
}

QString findReadmePage(const QString& executableFolder) {
    const QString name = QLatin1String(kReadmeName);
    const QStringList candidates = {
        child(executableFolder, QStringLiteral(VEMO_BIN_TO_DOC) + QLatin1Char('/') + name),
        child(executableFolder, QStringLiteral("doc/") + name),
        child(QStringLiteral(VEMO_INSTALLED_DOC), name),
    };
    for (const QString& page : candidates) {
        if (QFileInfo(page).isFile()) return page;
    }
    return candidates.first();
}

AppPaths AppPaths::forExecutable(const QString& executableFolder, bool portable) {
    AppPaths p;
    const bool portableCopy =
        portable || (QFileInfo::exists(child(executableFolder, QLatin1String(kSettingsName))) &&
                     !isBuiltOrInstalled(executableFolder));
    if (portableCopy) {
        p.settingsFolder = p.melodyFolder = QDir::cleanPath(executableFolder);
    } else {
        p.settingsFolder = userFolder(QStandardPaths::GenericConfigLocation);
        p.melodyFolder = userFolder(QStandardPaths::GenericDataLocation);
    }
    p.tempFolder = privateTempFolder();
    p.readmePage = findReadmePage(executableFolder);
    return p;
}

QStringList moveEarlierFiles(const QString& executableFolder, const AppPaths& paths) {
    QStringList report;
    const QString exe = QDir::cleanPath(executableFolder);
    if (samePlace(paths.settingsFolder, exe) || samePlace(paths.melodyFolder, exe)) return report;  // portable
    // Beside the executable, when an earlier version could write there.
    if (isWritableFolder(exe)) {
        moveFiles({QLatin1String(kSettingsName)}, exe, paths.settingsFolder, report);
        moveFiles(melodyNames(), exe, paths.melodyFolder, report);
    }
    // Melodies that an earlier version kept beside the settings.
    moveFiles(melodyNames(), paths.settingsFolder, paths.melodyFolder, report);
    return report;
}
