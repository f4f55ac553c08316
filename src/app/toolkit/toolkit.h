// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QAbstractButton;
class QPushButton;
class QScrollBar;
class QWidget;

// Helpers that turn the program's window measures (twips, BGR colours) into Qt's.
namespace toolkit {

constexpr int kTwipsPerPixel = 15;  // 1440 twips an inch at 96 dpi

constexpr int px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
constexpr int twips(int pixels) { return pixels * kTwipsPerPixel; }
QRect rectFromTwips(int left, int top, int width, int height);
void placeTwips(QWidget* w, int left, int top, int width, int height);

// 0xBBGGRR, blue in the high byte.
QColor colorFromBgr(uint32_t bgr);
uint32_t bgrFromColor(const QColor& c);

// The back colour of a button, label or frame.
void setBackColor(QWidget* w, uint32_t bgr);
uint32_t backColor(const QWidget* w);
void setForeColor(QWidget* w, uint32_t bgr);
uint32_t foreColor(const QWidget* w);

// A check box or option button in the "graphical" style: a push button that
// stays down while checked and shows its back colour.
QPushButton* makeGraphicalButton(QWidget* parent, const QString& caption, uint32_t backBgr);

void setBold(QWidget* w, bool bold = true);

// A scroll bar whose handle stays small enough to show its position and
// leave room for a click beside it, however narrow the bar.
void useSmallHandle(QScrollBar* bar);

// A vertical scroll bar with its maximum at the top: the top arrow and a
// click above the handle raise the value, the wheel up raises it.
void setMaximumAtTop(QScrollBar* bar);

// No context menu of its own, and none of its parent's either.
void preventContextMenu(QWidget* w);

// Sets a checkable button without running its handlers; for a control that
// puts itself back after a failed action.
void setCheckedQuietly(QAbstractButton* b, bool checked);

// A window that comes back after a child window closes.
void enableAndRaise(QWidget* window);

// The text a caption shows: "&&" shows one ampersand and a single "&" marks
// the access key, as Qt's buttons, frames and menus draw them.
QString frameCaption(const QString& caption);

}  // namespace toolkit

#include <QPushButton>

namespace toolkit {

// A push button drawn flat in its back colour with a raised edge, its caption
// on as many lines as it holds (carriage returns are not drawn). Used for
// the piano keys and the drum pads.
class GraphicButton : public QPushButton {
public:
    explicit GraphicButton(QWidget* parent = nullptr, Qt::Alignment align = Qt::AlignCenter)
        : QPushButton(parent), align_(align) {}

    // Where the caption is drawn, wrapped at blanks.
    QRect captionRect() const { return rect().adjusted(2, 2, -2, -3); }
    // The font the caption is drawn in: the button's own, or a smaller one
    // (down to kSmallestCaption points) where the caption would not fit, such
    // as a long sound name in another language.
    QFont captionFont() const;
    static constexpr double kSmallestCaption = 6.0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Alignment align_;
    // The last fitting, kept while the text, size and font stay.
    mutable QString fittedText_;
    mutable QSize fittedSize_;
    mutable QFont fittedFrom_;
    mutable QFont fitted_;
};

}  // namespace toolkit

#include <QPointer>

namespace toolkit {

// A window opened from the main window. It is a top-level window of its own
// (as a child of the main window it would be disabled with it), it goes when
// it closes or when the main window goes, the main window is disabled while it
// shows, and its close (Form_Unload) enables and raises the main window again.
// It belongs to the main window from its first show: the window manager keeps
// it above the main window, and activating the main window brings it forward.
class ChildWindow : public QWidget {
public:
    ChildWindow(QWidget* mainWindow, Qt::WindowFlags flags);

    void Form_Unload();
    void setVisible(bool visible) override;

    // The secondary window showing over the main window, if any.
    static ChildWindow* openOver(const QWidget* mainWindow);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    QPointer<QWidget> mainWindow_;

private:
    // Watches the main window for this window (which may filter events of its own).
    class MainWindowWatch : public QObject {
    public:
        explicit MainWindowWatch(ChildWindow* owner) : QObject(owner), owner_(owner) {}
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        ChildWindow* owner_;
    };

    void bringForward();
};

}  // namespace toolkit
