// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// Brings SIGTERM, SIGINT and SIGHUP into the event loop: the handler only
// writes the signal's number into a pipe, and `received` is emitted on the GUI
// thread when the pipe is read. A second signal while the first is being
// handled ends the program at once, as the signal's default would.
// catchNow() takes the signals from the first moments of the start on; one
// that comes before the bridge exists waits in the pipe and is emitted once
// the event loop runs.
class SignalBridge : public QObject {
    Q_OBJECT
public:
    // Takes the signals from now on (the bridge's constructor does it too).
    static void catchNow();

    explicit SignalBridge(QObject* parent = nullptr);
    ~SignalBridge() override;

    // False when the pipe or the handlers could not be set up (then the
    // signals keep their default action).
    bool isActive() const { return notifier_ != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readPipe();
    QSocketNotifier* notifier_ = nullptr;
};
