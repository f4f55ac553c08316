// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A tiny tmpfs mounted in a folder of the test's own and filled to the last
// byte: a full disk, for the writers to meet. Mounting needs root; a test
// skips itself with the reason when it cannot have one.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

class FullFilesystem {
public:
    // Mounts a `size`-byte tmpfs on `folder` (made when missing). Check
    // mounted() and skip with whyNot() otherwise.
    explicit FullFilesystem(const QString& folder, const char* size = "size=64k") : folder_(folder) {
        if (::geteuid() != 0) {
            whyNot_ = QStringLiteral("mounting a small filesystem needs root");
            return;
        }
        QDir().mkpath(folder_);
        if (::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", 0, size) != 0) {
            whyNot_ = QStringLiteral("mount -t tmpfs failed: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        mounted_ = true;
    }
    ~FullFilesystem() {
        if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    FullFilesystem(const FullFilesystem&) = delete;
    FullFilesystem& operator=(const FullFilesystem&) = delete;

    bool mounted() const { return mounted_; }
    std::string whyNot() const { return whyNot_.toStdString(); }
    const QString& folder() const { return folder_; }

    // Fills what is left with one file; true once a write has been refused.
    bool fill() {
        QFile filler(folder_ + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
        const QByteArray block(4096, 'x');
        for (int i = 0; i < 1 << 20; ++i) {
            if (filler.write(block) != block.size()) return true;
        }
        return false;
    }

    // The names in the folder other than the filler: what a writer left behind.
    QStringList entries() const {
        QStringList names = QDir(folder_).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }

private:
    QString folder_;
    QString whyNot_;
    bool mounted_ = false;
};
