// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QMouseEvent;
class QPointF;
class QWidget;

// The mouse on a window's piano keys and drum pads. A left press starts a
// glide: the pressed control holds the mouse, and the glide follows the
// control under the pointer, leaving one and entering the next. The release
// belongs to the key or pad under the pointer, wherever the press began.
// While the left button holds a glide the other buttons do nothing.
class Glide : public QObject {
    Q_OBJECT

public:
    struct Routes {
        std::function<int(const QObject*)> keyIndex;  // -1: not a piano key
        std::function<int(const QObject*)> padIndex;  // -1: not a drum pad
        // Button 1 left, 2 right, 4 middle.
        std::function<void(int index, int button)> keyDown, keyUp, padDown, padUp;
        std::function<void(QWidget*)> enter, leave;
        std::function<bool()> active;  // a glide is held
    };
    Glide(QWidget* window, Routes routes, QObject* parent = nullptr);

    // The control the pointer is over during a glide.
    void setCurrent(QWidget* w) { current_ = w; }
    QWidget* current() const { return current_; }

    // The control of `window` under a point of the screen.
    QWidget* targetAt(const QPointF& globalPos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool otherButtonDuringGlide(const QMouseEvent& me) const;

    QWidget* window_;
    Routes routes_;
    QPointer<QWidget> current_;
};
