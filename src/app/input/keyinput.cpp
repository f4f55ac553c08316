// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/input/keyinput.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <utility>

#include "keyboard/virtualkeys.h"

// X11 is told once, from the platform name; only there are releases held back.
KeyInput::KeyInput(QWidget* window, std::function<bool(int)> ours, KeyCall down, KeyCall up, QObject* parent)
    : QObject(parent),
      window_(window),
      ours_(std::move(ours)),
      down_(std::move(down)),
      up_(std::move(up)),
      releaseTimer_(new QTimer(this)),
      x11_(QGuiApplication::platformName() == QLatin1String("xcb")) {
    // Single shot: a held-back release is sent at most kRepeatWaitMs (15 ms) later, unless the
    // repeat's press cancels it first.
    releaseTimer_->setSingleShot(true);
    releaseTimer_->setInterval(kRepeatWaitMs);
    connect(releaseTimer_, &QTimer::timeout, this, [this] { flushPendingRelease(); });
    // Focus moving to another window, or to none, lets every held key come up.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (!focus || focus != window_->windowHandle()) releaseAll();
    });
}

bool KeyInput::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        // A pop-up menu takes the keyboard without taking the focus.
        auto* shown = qobject_cast<QWidget*>(watched);
        // Only pop-up windows release the keys; other widgets shown change nothing. The filter
        // returns false, so the Show event goes on.
        if (shown && shown->isWindow() && shown->windowType() == Qt::Popup) releaseAll();
        return false;
    }
    if (event->type() == QEvent::WindowDeactivate && watched == window_) {
        releaseAll();
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Key events in other windows, such as a dialog, pass on untouched.
    if (!w || w->window() != window_) return false;
    return handleKey(static_cast<QKeyEvent*>(event));
}

bool KeyInput::handleKey(QKeyEvent* ke) {
    const int code = virtualKeyFromEvent(*ke);
    // Code 0 means the event has no virtual key; it goes on to Qt.
    if (code == 0) return false;
    const bool ours = ours_(code);
    if (ke->type() == QEvent::KeyPress) {
        // Same key, stamps at most 1 ms apart: a pending release of code 65 at 1000 and a press of
        // 65 at 1001 cancel each other. The press still reaches down_.
        if (pendingRelease_.active && pendingRelease_.code == code &&
            ke->timestamp() - pendingRelease_.timestamp <= 1) {
            // The release before this press was the X server repeating a held key.
            pendingRelease_.active = false;
            releaseTimer_->stop();
        } else {
            // A pending release of another key, or an older one, is sent now, so its up comes
            // before this down.
            flushPendingRelease();
        }
        // held_ never holds a code twice, so releaseAll sends one up per key.
        if (!held_.contains(code)) held_ << code;
        down_(code);
    } else if (!ke->isAutoRepeat()) {
        // Only one release can wait at a time, so an earlier one goes out first.
        flushPendingRelease();
        if (x11_) {
            pendingRelease_ = {true, code, ke->timestamp()};
            releaseTimer_->start();
        } else {
            release(code);
        }
    }
    // Claimed keys are stopped for presses and releases alike, even while the release waits.
    return ours;
}

void KeyInput::release(int code) {
    held_.removeAll(code);
    up_(code);
}

void KeyInput::releaseAll() {
    flushPendingRelease();
    // held_ is empty before any up_ runs, so nothing an up_ call does can change the list being
    // walked.
    const QList<int> held = std::exchange(held_, {});
    for (const int code : held) up_(code);
}

void KeyInput::flushPendingRelease() {
    // Does nothing when no release waits. It is reached from the timer, from the next key event
    // and from releaseAll.
    if (!pendingRelease_.active) return;
    pendingRelease_.active = false;
    releaseTimer_->stop();
    release(pendingRelease_.code);
}
