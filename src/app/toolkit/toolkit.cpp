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
    auto* b = new QPushButton(caption, parent);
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
    QString shown = caption;
    shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return shown;
}

}  // namespace toolkit
