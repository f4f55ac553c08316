// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/input/keyinput.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "keyboard/virtualkeys.h"

KeyInput::KeyInput(QWidget* window, std::function<bool(int)> ours, KeyCall down, KeyCall up, QObject* parent)
    : QObject(parent),
      window_(window),
      ours_(std::move(ours)),
      down_(std::move(down)),
      up_(std::move(up)),
      releaseTimer_(new QTimer(this)),
      x11_(QGuiApplication::platformName() == QLatin1String("xcb")) {
    releaseTimer_->setSingleShot(true);
    releaseTimer_->setInterval(kRepeatWaitMs);
    connect(releaseTimer_, &QTimer::timeout, this, [this] { flushPendingRelease(); });
}

bool KeyInput::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != window_) return false;
    return handleKey(static_cast<QKeyEvent*>(event));
}

bool KeyInput::handleKey(QKeyEvent* ke) {
    const int code = virtualKeyFromEvent(*ke);
    if (code == 0) return false;
    const bool ours = ours_(code);
    const int shift = static_cast<int>(ke->modifiers());
    if (ke->type() == QEvent::KeyPress) {
        if (pendingRelease_.active && pendingRelease_.code == code &&
            ke->timestamp() - pendingRelease_.timestamp <= 1) {
            // The release before this press was the X server repeating a held key.
            pendingRelease_.active = false;
            releaseTimer_->stop();
        } else {
            flushPendingRelease();
        }
        down_(code, shift);
    } else if (!ke->isAutoRepeat()) {
        flushPendingRelease();
        if (x11_) {
            pendingRelease_ = {true, code, shift, ke->timestamp()};
            releaseTimer_->start();
        } else {
            up_(code, shift);
        }
    }
    return ours;
}

void KeyInput::flushPendingRelease() {
    if (!pendingRelease_.active) return;
    pendingRelease_.active = false;
    releaseTimer_->stop();
    up_(pendingRelease_.code, pendingRelease_.shift);
}
