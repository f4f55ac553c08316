#include "app/toolkit/toolkit.h"

#include <QAbstractButton>
#include <QFont>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWidget>

namespace toolkit {

QRect rectFromTwips(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(rectFromTwips(left, top, width, height));
}

QColor colorFromBgr(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

uint32_t bgrFromColor(const QColor& c) {
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}

void setBackColor(QWidget* w, uint32_t bgr) {
    QPalette p = w->palette();
    const QColor c = colorFromBgr(bgr);
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

uint32_t backColor(const QWidget* w) {
    const auto role = qobject_cast<const QAbstractButton*>(w) ? QPalette::Button : QPalette::Window;
    return bgrFromColor(w->palette().color(role));
}

void setForeColor(QWidget* w, uint32_t bgr) {
    QPalette p = w->palette();
    const QColor c = colorFromBgr(bgr);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

uint32_t foreColor(const QWidget* w) {
    const auto role = qobject_cast<const QAbstractButton*>(w) ? QPalette::ButtonText : QPalette::WindowText;
    return bgrFromColor(w->palette().color(role));
}

QPushButton* makeGraphicalButton(QWidget* parent, const QString& caption, uint32_t backBgr) {
    auto* b = new GraphicButton(parent);
    b->setText(caption);
    b->setCheckable(true);
    b->setFocusPolicy(Qt::StrongFocus);
    setBackColor(b, backBgr);
    return b;
}

void setBold(QWidget* w, bool bold) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

void setCheckedQuietly(QAbstractButton* b, bool checked) {
    const QSignalBlocker blocker(b);
    b->setChecked(checked);
}

void enableAndRaise(QWidget* window) {
    window->setEnabled(true);
    window->raise();
    window->activateWindow();
}

QString frameCaption(const QString& caption) {
    QString shown;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

}  // namespace toolkit

#include <QPainter>

namespace toolkit {

void GraphicButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const bool sunken = isDown() || isChecked();
    QColor back = palette().color(QPalette::Button);
    if (!isEnabled()) back = back.lighter(115);
    p.fillRect(r, sunken ? back.darker(125) : back);
    // A dark outline; inside it a light edge at the top and left, or a dark one while pressed in.
    p.setPen(QColor(64, 64, 64));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(sunken ? back.darker(200) : back.lighter(130));
    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
    p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
    if (hasFocus() && !text().isEmpty()) {
        p.setPen(QPen(QColor(64, 64, 64), 1, Qt::DotLine));
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
    if (!icon().isNull()) {
        // A picture in the middle, pressed in with the button.
        const QSize size = iconSize();
        QRect place(QPoint(0, 0), size);
        place.moveCenter(r.center() + (sunken ? QPoint(1, 1) : QPoint(0, 0)));
        icon().paint(&p, place, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled,
                     isChecked() ? QIcon::On : QIcon::Off);
    }
    QString shown = text();
    shown.remove(QLatin1Char('\r'));
    if (shown.isEmpty()) return;
    // Text in black or white, whichever stands out on the back colour.
    p.setPen(!isEnabled() ? QColor(128, 128, 128) : back.lightness() < 110 ? Qt::white : Qt::black);
    p.setFont(font());
    p.drawText(r.adjusted(2, 2, -2, -3), static_cast<int>(align_) | Qt::TextWordWrap, shown);
}

}  // namespace toolkit

#include <QCloseEvent>
#include <QShowEvent>
#include <QWindow>

namespace toolkit {

ChildWindow::ChildWindow(QWidget* mainWindow, Qt::WindowFlags flags) : QWidget(nullptr, flags), mainWindow_(mainWindow) {
    setAttribute(Qt::WA_DeleteOnClose);
    if (mainWindow) {
        setWindowIcon(mainWindow->windowIcon());
        // It holds on to the main window's state: it goes at once with it.
        connect(mainWindow, &QObject::destroyed, this, [this] { delete this; });
    }
}

void ChildWindow::Form_Unload() {
    if (mainWindow_) enableAndRaise(mainWindow_);
}

void ChildWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!mainWindow_ || event->spontaneous()) return;
    mainWindow_->setEnabled(false);
    if (windowHandle() && mainWindow_->windowHandle()) windowHandle()->setTransientParent(mainWindow_->windowHandle());
}

void ChildWindow::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

}  // namespace toolkit
