// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instancelock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

namespace {
const QByteArray kRaise = QByteArrayLiteral("raise\n");
}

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
    if (server_) server_->close();
}

InstanceLock::Outcome InstanceLock::acquire() {
    if (lockPath_.isEmpty()) return Outcome::Unavailable;
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // A lock left by a program that died is taken over (QLockFile checks the
    // process); a live one is never stale however old.
    lock_->setStaleLockTime(0);
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (lock_->tryLock(0)) {
            QLocalServer::removeServer(serverName_);  // a socket left by a program that died
            server_ = new QLocalServer(this);
            server_->setSocketOptions(QLocalServer::UserAccessOption);
            if (!server_->listen(serverName_)) return Outcome::First;  // runs, but cannot be raised
            connect(server_, &QLocalServer::newConnection, this, [this] {
                while (QLocalSocket* s = server_->nextPendingConnection()) {
                    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                    connect(s, &QLocalSocket::readyRead, this, [this, s] {
                        if (s->readAll().contains(kRaise)) emit raiseRequested();
                        s->disconnectFromServer();
                    });
                }
            });
            return Outcome::First;
        }
        if (lock_->error() != QLockFile::LockFailedError) return Outcome::Unavailable;
        if (askFirstToRaise()) return Outcome::HandedOver;
        // The first is still starting (locked, not yet listening) or just ended.
        QThread::msleep(250);
    }
    return Outcome::Unavailable;
}

bool InstanceLock::askFirstToRaise() const {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(2000)) return false;
    socket.write(kRaise);
    if (!socket.waitForBytesWritten(2000)) return false;
    // The first closes the connection once it has read the request.
    socket.waitForDisconnected(2000);
    return true;
}
