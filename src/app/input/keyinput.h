// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QKeyEvent;
class QTimer;
class QWidget;

// The computer keyboard of one window, as virtual-key codes: a key that goes
// down and comes up again reaches `down` and `up` once each. On X11 a held key
// repeats as release and press pairs with one time stamp, and Qt does not
// always see the pair together: a release waits a moment for its press, and a
// pair is no release at all. Keys that `ours` claims go no further. When the
// window loses the keyboard (a pop-up menu opens, another window of the
// program or another program takes the focus) every key it holds comes up, as
// if the user let go: the release itself would go elsewhere.
class KeyInput : public QObject {
    Q_OBJECT

public:
    using KeyCall = std::function<void(int keyCode)>;
    KeyInput(QWidget* window, std::function<bool(int keyCode)> ours, KeyCall down, KeyCall up,
             QObject* parent = nullptr);

    // How long a release waits for the press of an X11 repeat.
    static constexpr int kRepeatWaitMs = 15;

    // Every key held down comes up.
    void releaseAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);
    void flushPendingRelease();
    void release(int code);

    QWidget* window_;
    std::function<bool(int)> ours_;
    KeyCall down_;
    KeyCall up_;
    // A key release that may be half of an X11 repeat pair, held back a moment.
    struct PendingRelease {
        bool active = false;
        int code = 0;
        quint64 timestamp = 0;
    } pendingRelease_;
    QTimer* releaseTimer_;
    QList<int> held_;  // keys down, in the order they went down
    bool x11_;
};
