// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLockFile;
class QSocketNotifier;

// One running program per settings folder: a second start hands over to the
// first (which brings its window forward) instead of opening a window whose
// settings would overwrite the first's at exit. Copies with other settings
// folders (a portable copy) run side by side.
class InstanceLock : public QObject {
    Q_OBJECT
public:
    // The lock and the first program's socket live in `runtimeFolder` (the
    // user's private one), named after `settingsFolder`.
    InstanceLock(const QString& runtimeFolder, const QString& settingsFolder, QObject* parent = nullptr);
    ~InstanceLock() override;

    enum class Outcome { First, HandedOver, Unavailable };
    // Takes the lock (First: listen for later starts), or asks the program
    // that holds it to come forward (HandedOver). Unavailable: there is no
    // private folder or the lock could not be taken nor the first reached;
    // the program runs on its own.
    Outcome acquire();
    // The same, handing `file` (an absolute path) to the first program to
    // open along with coming forward.
    Outcome acquire(const QString& file);
    // Takes the lock for a run without a window that changes the program's
    // files (the command line's import): it does not listen, so a later start
    // finds no one to raise and waits. False when another program holds it.
    bool holdQuietly();

signals:
    // A later start asked this program to show itself.
    void raiseRequested();
    // A later start handed over this file to open (an existing regular
    // file, by its absolute path); sent before raiseRequested.
    void fileHanded(const QString& path);

private:
    bool listen();
    void acceptConnections();
    bool askFirstToRaise(const QByteArray& request) const;
    void handle(const QByteArray& request);
    QString lockPath_;
    QString serverName_;
    std::unique_ptr<QLockFile> lock_;
    // The first program's socket (a plain local socket: Qt's network module
    // would cost every start the loading of its libraries).
    int listenFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
