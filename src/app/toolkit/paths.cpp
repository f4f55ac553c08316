/*
 * Chooses the folders the program works in. Resources are read from beside the executable.
 * Settings are written there when it is writable, or else in the user's configuration folder.
 * Temporary files go in a private folder under XDG_RUNTIME_DIR, or else in a uid-named folder in
 * the system's temporary folder. ensurePrivateFolder creates such a folder with mode 0700, then
 * accepts it only if isPrivateFolder passes.
 */
#include "app/toolkit/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kFolderName = "vemo-piano";

bool isWritableFolder(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    // isDir follows links. access asks the kernel whether this process may write there.
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

// True when `folder` is a real folder (no link) owned by us and closed to others.
bool isPrivateFolder(const QString& folder) {
    struct stat st {};
    // lstat does not follow a link, so a symlink in the folder's place fails S_ISDIR and is
    // refused.
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) return false;
    // The mask 077 keeps the group and other bits: mode 0755 leaves 055 and is refused, while 0700
    // leaves 0 and passes.
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

QString ensurePrivateFolder(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
    // EEXIST is not an error: a folder that already exists is then judged by the same ownership
    // and permission check.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return QString();
    return isPrivateFolder(folder) ? folder : QString();
}

}  // namespace

QString userConfigFolder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    const QString folder = base + QLatin1Char('/') + QLatin1String(kFolderName);
    QDir().mkpath(folder);
    return folder;
}

QString privateTempFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isWritableFolder(runtime)) {
        const QString folder = ensurePrivateFolder(runtime + QLatin1Char('/') + QLatin1String(kFolderName));
        if (!folder.isEmpty()) return folder;
    }
    // The user's id keeps users apart in a shared temporary folder: uid 1000 gives
    // "vemo-piano-1000".
    const QString folder = QDir::tempPath() + QLatin1Char('/') + QLatin1String(kFolderName) + QLatin1Char('-') +
                           QString::number(::getuid());
    // Empty when this folder also fails the checks.
    return ensurePrivateFolder(folder);
}

AppPaths AppPaths::forExecutable(const QString& executableFolder) {
    AppPaths p;
    p.resourceFolder = executableFolder;
    p.programFolder = isWritableFolder(executableFolder) ? executableFolder : userConfigFolder();
    p.tempFolder = privateTempFolder();
    return p;
}
