// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/atomicfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Replaces a file through a hidden sibling file, so the target either keeps its old bytes or gets
// all the new ones. open() resolves a link, checks the existing target, creates the sibling
// exclusively and copies the old mode (and, for root, the owner) onto it. write() appends, and
// commit() flushes, closes, renames over the target and then flushes the folder. Every failure
// goes through fail(), which records the reason and removes the sibling; after that, write() and
// commit() return false at once until open() is called again.
QString errnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// For "a/b" this gives "a", for "x" it gives ".", and for "/x" it gives "/", because the part
// before a leading slash is empty.
QByteArray folderOf(const QByteArray& file) {
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    if (slash == 0) return QByteArrayLiteral("/");
    return file.first(slash);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(QString path) : path_(std::move(path)) {}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

// An `err` of 0 gives `what` alone, with no system text after it.
bool AtomicFileWriter::fail(const QString& what, int err) {
    failed_ = true;
    error_ = err ? what + QStringLiteral(": ") + errnoText(err) : what;
    discard();
    return false;
}

bool AtomicFileWriter::open() {
    // Clearing first lets a second open() drop the sibling of an earlier one and start again with
    // no failure set.
    discard();
    failed_ = false;
    error_.clear();
    target_ = QFile::encodeName(path_);
    struct stat st {};
    bool exists = false;
    // An empty canonical path means a dangling link, which is refused instead of being replaced by
    // a plain file.
    if (::lstat(target_.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // The link stays; the file it names is the one replaced.
        const QString resolved = QFileInfo(path_).canonicalFilePath();
        if (resolved.isEmpty()) return fail(QStringLiteral("the link leads nowhere"), 0);
        target_ = QFile::encodeName(resolved);
    }
    // A target that does not exist is no error: `exists` stays false and the new file keeps the
    // creation mode 0666 under the umask.
    if (::stat(target_.constData(), &st) == 0) {
        exists = true;
        if (!S_ISREG(st.st_mode)) return fail(QStringLiteral("not a regular file"), 0);
        if (::access(target_.constData(), W_OK) != 0) return fail(QStringLiteral("the file is read-only"), errno);
    }

    // A hidden name beside the target, so the rename stays on one filesystem.
    const QByteArray folder = folderOf(target_);
    const QByteArray name = target_.mid(target_.lastIndexOf('/') + 1);
    // The name is a random base-36 number, with up to 16 tries. O_EXCL with O_NOFOLLOW turns both
    // an existing name and a planted link into EEXIST, which moves on to the next name; any other
    // errno fails at once.
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        const QByteArray candidate = folder + "/." + name + '.' +
                                     QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".new";
        fd_ = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ >= 0) temporary_ = candidate;
        else if (errno != EEXIST) return fail(QStringLiteral("cannot create a file in %1").arg(QFile::decodeName(folder)), errno);
    }
    if (fd_ < 0) return fail(QStringLiteral("cannot create a file in %1").arg(QFile::decodeName(folder)), EEXIST);
    if (exists) {
        // The new file takes the old one's permissions (and, for root, its owner).
        if (::fchmod(fd_, st.st_mode & 07777) != 0) return fail(QStringLiteral("cannot keep the permissions"), errno);
        // The owner and group are changed only when the effective user is root and the old file
        // was not root:root.
        if (::geteuid() == 0 && (st.st_uid != 0 || st.st_gid != 0)) {
            if (::fchown(fd_, st.st_uid, st.st_gid) != 0) return fail(QStringLiteral("cannot keep the owner"), errno);
        }
    }
    return true;
}

bool AtomicFileWriter::write(QByteArrayView bytes) {
    if (failed_) return false;
    if (fd_ < 0) return fail(QStringLiteral("the file is not open"), 0);
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    // A short write advances `p` and loops, EINTR retries the same call, and a write of zero bytes
    // counts as a full disk.
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(QStringLiteral("cannot write"), errno);
        }
        if (n == 0) return fail(QStringLiteral("cannot write"), ENOSPC);
        p += n;
        left -= n;
    }
    return true;
}

bool AtomicFileWriter::commit() {
    if (failed_) return false;
    if (fd_ < 0) return fail(QStringLiteral("the file is not open"), 0);
    // A full disk may only show here, when the data really goes out.
    if (::fsync(fd_) != 0) return fail(QStringLiteral("cannot flush to the disk"), errno);
    // `fd_` is cleared before close(), so a failing close is not closed a second time by
    // discard().
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return fail(QStringLiteral("cannot close"), errno);
    if (::rename(temporary_.constData(), target_.constData()) != 0)
        return fail(QStringLiteral("cannot replace the file"), errno);
    // Cleared after the rename, so that discard() and the destructor no longer unlink that path.
    temporary_.clear();
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folderOf(target_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);  // the new file is in place either way; an old kernel may refuse folders
        ::close(dir);
    }
    return true;
}

// Called by fail(), by open() and by the destructor. A second call finds nothing to close or
// remove.
void AtomicFileWriter::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(temporary_.constData());
        temporary_.clear();
    }
}

bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* error) {
    AtomicFileWriter file(path);
    if (file.open() && file.write(bytes) && file.commit()) return true;
    // The reason is copied out before the writer's destructor removes any sibling that is left.
    if (error) *error = file.errorString();
    return false;
}
