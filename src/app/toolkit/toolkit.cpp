// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/toolkit/toolkit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>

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

namespace {

class SmallHandleStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_ScrollBarSliderMin) return 8;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

void useSmallHandle(QScrollBar* bar) {
    auto* style = new SmallHandleStyle;  // over the application's style
    style->setParent(bar);
    bar->setStyle(style);
}

void setMaximumAtTop(QScrollBar* bar) {
    bar->setInvertedAppearance(true);  // the handle at the top for the maximum
    bar->setInvertedControls(false);   // the wheel up raises the value
    bar->setFocusPolicy(Qt::NoFocus);
    // The arrows and the track step by the widget's own rule, which still
    // lowers the value at the top: turn each step round before it lands.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar](int action) {
        int step = 0;
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: step = -bar->singleStep(); break;
            case QAbstractSlider::SliderSingleStepSub: step = bar->singleStep(); break;
            case QAbstractSlider::SliderPageStepAdd: step = -bar->pageStep(); break;
            case QAbstractSlider::SliderPageStepSub: step = bar->pageStep(); break;
            default: return;
        }
        bar->setSliderPosition(std::clamp(bar->value() + step, bar->minimum(), bar->maximum()));
    });
}

void preventContextMenu(QWidget* w) {
    w->setContextMenuPolicy(Qt::PreventContextMenu);
    if (auto* box = qobject_cast<QComboBox*>(w); box && box->lineEdit())
        box->lineEdit()->setContextMenuPolicy(Qt::PreventContextMenu);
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

QFont GraphicButton::captionFont() const {
    QString shown = text();
    shown.remove(QLatin1Char('\r'));
    if (shown == fittedText_ && size() == fittedSize_ && font() == fittedFrom_) return fitted_;
    const QRect room = captionRect();
    const int flags = static_cast<int>(align_) | Qt::TextWordWrap;
    QFont f = font();
    auto fits = [&] {
        const QRect needed = QFontMetrics(f).boundingRect(room, flags, shown);
        return needed.width() <= room.width() && needed.height() <= room.height();
    };
    while (!shown.isEmpty() && !fits() && f.pointSizeF() - 0.25 >= kSmallestCaption) {
        f.setPointSizeF(f.pointSizeF() - 0.25);
    }
    fittedText_ = shown;
    fittedSize_ = size();
    fittedFrom_ = font();
    fitted_ = f;
    return f;
}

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
    p.setFont(captionFont());
    p.drawText(captionRect(), static_cast<int>(align_) | Qt::TextWordWrap, shown);
}

}  // namespace toolkit

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QWindow>

namespace toolkit {

namespace {

// A plain top-level window is not tied to another window (the X11 platform
// writes WM_TRANSIENT_FOR only for dialogs and tools): such a window becomes
// a dialog, with the same title-bar buttons.
Qt::WindowFlags ownedWindowFlags(Qt::WindowFlags flags) {
    if ((flags & Qt::WindowType_Mask) == Qt::Window) flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
    return flags;
}

}  // namespace

ChildWindow::ChildWindow(QWidget* mainWindow, Qt::WindowFlags flags)
    : QWidget(nullptr, ownedWindowFlags(flags)), mainWindow_(mainWindow) {
    setAttribute(Qt::WA_DeleteOnClose);
    if (mainWindow) {
        // Shown without blocking the caller; while it shows, the main window is
        // disabled, and the window manager hands a click on it to this window.
        setWindowModality(Qt::WindowModal);
        setWindowIcon(mainWindow->windowIcon());
        // It holds on to the main window's state: it goes at once with it.
        connect(mainWindow, &QObject::destroyed, this, [this] { delete this; });
        mainWindow->installEventFilter(new MainWindowWatch(this));
    }
}

ChildWindow* ChildWindow::openOver(const QWidget* mainWindow) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* child = dynamic_cast<ChildWindow*>(w);
        if (child && child->mainWindow_ == mainWindow && child->isVisible()) return child;
    }
    return nullptr;
}

void ChildWindow::Form_Unload() {
    if (mainWindow_) enableAndRaise(mainWindow_);
}

void ChildWindow::setVisible(bool visible) {
    if (visible && mainWindow_ && !isVisible()) {
        // The owner goes on the native window before it is mapped: a window
        // manager reads WM_TRANSIENT_FOR when the window first appears.
        QWindow* owner = mainWindow_->window()->windowHandle();
        if (!owner && mainWindow_->isVisible()) {
            mainWindow_->window()->winId();
            owner = mainWindow_->window()->windowHandle();
        }
        if (owner) {
            winId();
            if (windowHandle()) windowHandle()->setTransientParent(owner);
        }
    }
    QWidget::setVisible(visible);
}

void ChildWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!mainWindow_ || event->spontaneous()) return;
    mainWindow_->setEnabled(false);
}

void ChildWindow::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

bool ChildWindow::MainWindowWatch::eventFilter(QObject* watched, QEvent* event) {
    // A click on the disabled main window activates it: the open window comes forward instead.
    if (event->type() == QEvent::WindowActivate && watched == owner_->mainWindow_) {
        QMetaObject::invokeMethod(owner_, [child = QPointer<ChildWindow>(owner_)] {
            if (child) child->bringForward();
        }, Qt::QueuedConnection);
    }
    return false;
}

void ChildWindow::bringForward() {
    if (!isVisible() || !mainWindow_ || mainWindow_->isEnabled()) return;
    raise();
    activateWindow();
}

}  // namespace toolkit
