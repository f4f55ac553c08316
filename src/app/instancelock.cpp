// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instancelock.h"
#include "app/commandline.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QThread>
#include <QUrl>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

namespace {

// A later start's request, one line: "raise", or "open " and the file's
// path, percent-encoded so that no byte of it ends the line.
const QByteArray kRaise = QByteArrayLiteral("raise\n");
const QByteArray kOpen = QByteArrayLiteral("open ");
// Longer requests are not read to their end: no path is longer than this.
constexpr int kMaxRequest = 16384;
constexpr int kWaitMs = 2000;

bool socketAddress(const QString& path, sockaddr_un& addr) {
    const QByteArray name = QFile::encodeName(path);
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (name.isEmpty() || static_cast<size_t>(name.size()) >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, name.constData(), static_cast<size_t>(name.size()));
    return true;
}

// Waits up to `ms` for `events` on `fd`; true when they came.
bool waitFor(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        const int r = poll(&p, 1, static_cast<int>(left > 0 ? left : 0));
        if (r > 0) return true;
        if (r == 0 || errno != EINTR) return false;
    }
}

}  // namespace

InstanceLock::InstanceLock(const QString& runtimeFolder, const QString& settingsFolder, QObject* parent)
    : QObject(parent) {
    if (runtimeFolder.isEmpty()) return;
    // The canonical folder: two spellings of one folder are one program.
    QString folder = QFileInfo(settingsFolder).canonicalFilePath();
    if (folder.isEmpty()) folder = QDir::cleanPath(QFileInfo(settingsFolder).absoluteFilePath());
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    lockPath_ = runtimeFolder + QStringLiteral("/instance-") + key + QStringLiteral(".lock");
    serverName_ = runtimeFolder + QStringLiteral("/instance-") + key + QStringLiteral(".socket");
}

InstanceLock::~InstanceLock() {
    delete notifier_;
    if (listenFd_ >= 0) {
        close(listenFd_);
        QFile::remove(serverName_);
    }
}

InstanceLock::Outcome InstanceLock::acquire() {
    return acquire(QString());
}

InstanceLock::Outcome InstanceLock::acquire(const QString& file) {
    const QByteArray request =
        file.isEmpty() ? kRaise : kOpen + QUrl::toPercentEncoding(file, QByteArrayLiteral("/")) + '\n';
    if (lockPath_.isEmpty()) return Outcome::Unavailable;
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // A lock left by a program that died is taken over (QLockFile checks the
    // process); a live one is never stale however old.
    lock_->setStaleLockTime(0);
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (lock_->tryLock(0)) {
            listen();  // when it cannot listen, it runs but cannot be raised
            return Outcome::First;
        }
        if (lock_->error() != QLockFile::LockFailedError) return Outcome::Unavailable;
        if (askFirstToRaise(request)) return Outcome::HandedOver;
        // The first is still starting (locked, not yet listening) or just ended.
        QThread::msleep(250);
    }
    return Outcome::Unavailable;
}

bool InstanceLock::holdQuietly() {
    if (lockPath_.isEmpty()) return true;  // no private folder: nothing to share it with
    lock_ = std::make_unique<QLockFile>(lockPath_);
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return true;
    return lock_->error() != QLockFile::LockFailedError;
}

bool InstanceLock::listen() {
    sockaddr_un addr;
    if (!socketAddress(serverName_, addr)) return false;
    QFile::remove(serverName_);  // a socket left by a program that died
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || chmod(addr.sun_path, 0600) != 0 ||
        ::listen(fd, 8) != 0) {
        close(fd);
        return false;
    }
    listenFd_ = fd;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { acceptConnections(); });
    return true;
}

void InstanceLock::acceptConnections() {
    while (true) {
        const int client = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) return;
        // Each later start says what it wants in one short line and waits
        // for the connection to close.
        auto* reader = new QSocketNotifier(client, QSocketNotifier::Read, this);
        auto received = std::make_shared<QByteArray>();
        connect(reader, &QSocketNotifier::activated, this, [this, reader, client, received] {
            char buf[512];
            ssize_t n = 0;
            while (received->size() <= kMaxRequest && (n = read(client, buf, sizeof buf)) > 0)
                received->append(buf, static_cast<int>(n));
            const bool ended = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
            const qsizetype end = received->indexOf('\n');
            if (end < 0 && !ended && received->size() <= kMaxRequest) return;
            reader->setEnabled(false);
            reader->deleteLater();
            close(client);
            if (end < 0) {
                if (received->size() > kMaxRequest) say(QStringLiteral("refused a request from a later start: too long"));
                return;
            }
            handle(received->left(end));
        });
    }
}

void InstanceLock::handle(const QByteArray& request) {
    if (request == kRaise.chopped(1)) {
        emit raiseRequested();
        return;
    }
    if (!request.startsWith(kOpen)) return;
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(request.mid(kOpen.size())));
    const QFileInfo file(path);
    if (!file.isAbsolute() || !file.isFile()) {
        say(QStringLiteral("refused a file handed over by a later start: '%1' is not a file").arg(path));
        emit raiseRequested();
        return;
    }
    emit fileHanded(file.absoluteFilePath());
    emit raiseRequested();
}

bool InstanceLock::askFirstToRaise(const QByteArray& request) const {
    sockaddr_un addr;
    if (!socketAddress(serverName_, addr)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 ||
              ((errno == EINPROGRESS || errno == EAGAIN) && waitFor(fd, POLLOUT, kWaitMs));
    if (ok) {
        int error = 0;
        socklen_t len = sizeof error;
        ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
    }
    if (ok) ok = write(fd, request.constData(), static_cast<size_t>(request.size())) == request.size();
    if (ok) {
        // The first closes the connection once it has read the request.
        char c;
        if (waitFor(fd, POLLIN, kWaitMs)) {
            [[maybe_unused]] const ssize_t n = read(fd, &c, 1);
        }
    }
    close(fd);
    return ok;
}
