// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/input/glide.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

// Maps Qt's buttons to the numbers the routes take: left 1, right 2, middle 4; any other button,
// such as a side button, gives 0.
int mouseButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

}  // namespace

Glide::Glide(QWidget* window, Routes routes, QObject* parent)
    : QObject(parent), window_(window), routes_(std::move(routes)) {}

// The point is rounded to whole pixels and mapped into the window's coordinates; childAt gives the
// control there, or null when no child of the window lies under it.
QWidget* Glide::targetAt(const QPointF& globalPos) const {
    return window_->childAt(window_->mapFromGlobal(globalPos.toPoint()));
}

// A right click during a glide would open the menu, take the left release and
// leave the note on; its release does not end the glide either. Letting go of
// the left button does.
bool Glide::otherButtonDuringGlide(const QMouseEvent& me) const {
    // Only presses, double clicks and releases count; moves are not button events. A right release
    // while the left is still down is swallowed too, so it never ends the glide.
    const bool buttonEvent = me.type() == QEvent::MouseButtonPress || me.type() == QEvent::MouseButtonDblClick ||
                             me.type() == QEvent::MouseButtonRelease;
    return buttonEvent && routes_.active() && me.button() != Qt::LeftButton && (me.buttons() & Qt::LeftButton);
}

bool Glide::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: break;
        default: return false;
    }
    // The cast holds because all four event types that get this far are mouse events.
    auto* me = static_cast<QMouseEvent*>(event);
    const int key = routes_.keyIndex(watched);
    const int pad = routes_.padIndex(watched);
    // Events of any control that is neither a piano key nor a drum pad go on untouched.
    if (key < 0 && pad < 0) return false;
    if (otherButtonDuringGlide(*me)) return true;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A double click strikes like a press, so a quick second strike on one key still
            // sounds.
            if (key >= 0) {
                routes_.keyDown(key, mouseButton(me->button()));
            } else {
                routes_.padDown(pad, mouseButton(me->button()));
            }
            return true;
        case QEvent::MouseMove: {
            // Moves are swallowed but do nothing when no glide is held or the left button is up,
            // for example while dragging with the right button.
            if (!routes_.active() || !(me->buttons() & Qt::LeftButton)) return true;
            QWidget* now = targetAt(me->globalPosition());
            // Enter and leave fire only when the control under the pointer changes. current_ is a
            // QPointer, so a control deleted meanwhile reads as null and leave gets null.
            if (now != current_) {
                routes_.leave(current_);
                routes_.enter(now);
                current_ = now;
            }
            return true;
        }
        // The control under the pointer takes the release: a press on key 3 let go over pad 5
        // gives padUp(5). Over neither, the release goes to the control that was pressed.
        default: {  // the release
            QWidget* under = targetAt(me->globalPosition());
            const int button = mouseButton(me->button());
            if (const int k = routes_.keyIndex(under); k >= 0) {
                routes_.keyUp(k, button);
            } else if (const int p = routes_.padIndex(under); p >= 0) {
                routes_.padUp(p, button);
            } else if (key >= 0) {
                routes_.keyUp(key, button);
            } else {
                routes_.padUp(pad, button);
            }
            return true;
        }
    }
}
