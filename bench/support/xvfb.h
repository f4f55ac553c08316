// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private X server (Xvfb) for a benchmark, stopped when the object goes.
//
// Header-only (Qt Core).
#include <fcntl.h>
#include <unistd.h>

#include <QProcess>
#include <QString>

class PrivateXServer {
public:
    ~PrivateXServer() {
        if (proc_.state() == QProcess::NotRunning) return;
        proc_.terminate();
        proc_.waitForFinished(2000);
    }
    // Starts it with a 1280 x 1024 screen; its display name (":N") once it
    // answers, empty when it did not start.
    QString start() {
        int fds[2];
        if (pipe(fds) != 0) return {};
        proc_.setProgram(QStringLiteral("Xvfb"));
        proc_.setArguments({QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
        proc_.setChildProcessModifier([fd = fds[1]] { fcntl(fd, F_SETFD, 0); });
        proc_.start();
        ::close(fds[1]);
        char number[16] = {};
        const ssize_t got = ::read(fds[0], number, sizeof number - 1);
        ::close(fds[0]);
        return got > 0 ? QStringLiteral(":") + QString::fromLatin1(number).trimmed() : QString();
    }
    QProcess& process() { return proc_; }

private:
    QProcess proc_;
};
