// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/toolkit/accessible.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

namespace toolkit {

namespace {

// The name of the dynamic property that makePickable sets to true; pickableFactory builds an
// interface only for widgets where it reads true.
const char* const kPickable = "vemoPickable";

// A label marked pickable reads as a push button.
class PickableLabel : public QAccessibleWidget {
public:
    // The Button role makes a screen reader announce the label as a push button, not as static
    // text.
    explicit PickableLabel(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        // An accessible name set on the widget wins; without one the label's visible text serves
        // as the name. The cast to QLabel relies on the property being set only on labels.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }

    // The only action offered is the standard press action.
    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& name) override {
        if (name != pressAction()) return;
        QWidget* w = widget();
        // Posted, not sent: the press and the release reach the label through the event loop after
        // doAction returns, in that order, as real key events would.
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
    }
};

QAccessibleInterface* pickableFactory(const QString& /*className*/, QObject* object) {
    // A null return lets Qt try its other factories and the built-in interfaces, so unmarked
    // widgets keep their usual accessibility.
    if (!object || !object->isWidgetType() || !object->property(kPickable).toBool()) return nullptr;
    return new PickableLabel(static_cast<QWidget*>(object));
}

// Where the handle of `bar` stands, in global coordinates.
QPoint handleCentre(QAbstractSlider* bar) {
    // A slider that is not a scroll bar gets the tooltip at the centre of the widget.
    auto* scrollBar = qobject_cast<QScrollBar*>(bar);
    if (!scrollBar) return bar->mapToGlobal(bar->rect().center());
    // The option is filled in by hand from the bar's state, so that the style can report where the
    // handle is drawn at the current position.
    QStyleOptionSlider opt;
    opt.initFrom(scrollBar);
    opt.subControls = QStyle::SC_All;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = scrollBar->orientation();
    opt.minimum = scrollBar->minimum();
    opt.maximum = scrollBar->maximum();
    // sliderPosition, not value: during a drag or an action the handle already stands where the
    // value has not yet followed.
    opt.sliderPosition = scrollBar->sliderPosition();
    opt.sliderValue = scrollBar->value();
    opt.singleStep = scrollBar->singleStep();
    opt.pageStep = scrollBar->pageStep();
    opt.upsideDown = scrollBar->invertedAppearance();
    if (opt.orientation == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    const QRect handle =
        scrollBar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, scrollBar);
    // A style that reports no valid handle rectangle falls back to the middle of the bar.
    return scrollBar->mapToGlobal(handle.isValid() ? handle.center() : scrollBar->rect().center());
}

}  // namespace

QString noteName(int note) {
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // The MIDI range. Anything outside it gives an empty string rather than a bad index.
    if (note < 0 || note > 127) return QString();
    // For note 60: 60 % 12 = 0 gives "C", and 60 / 12 - 1 = 4, so "C4". Note 0 is "C-1" and note
    // 127 is "G9".
    return QString::fromLatin1(kNames[note % 12]) + QString::number(note / 12 - 1);
}

void setAccessibleText(QWidget* w, const QString& name, const QString& description) {
    if (w->accessibleName() != name) w->setAccessibleName(name);
    if (w->accessibleDescription() != description) w->setAccessibleDescription(description);
}

void tellValue(QAbstractSlider* bar, const QString& name, std::function<QString(int)> meaning) {
    // The lambda holds copies of name and meaning, so it stays valid after the caller's arguments
    // are gone.
    auto describe = [bar, name, meaning](int value) { setAccessibleText(bar, name, meaning(value)); };
    // Described once now, so the text is right before the value first changes.
    describe(bar->value());
    QObject::connect(bar, &QAbstractSlider::valueChanged, bar, describe);
    // An action of the user has moved the handle; the value follows it.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, meaning](int action) {
        // actionTriggered comes after sliderPosition has moved but before value follows, so the
        // tooltip shows the position the action leads to.
        if (action == QAbstractSlider::SliderNoAction) return;
        QToolTip::showText(handleCentre(bar), meaning(bar->sliderPosition()), bar);
    });
}

void makePickable(QLabel* label) {
    // A static local runs its initializer only once, so the factory is installed a single time
    // however many labels are made pickable.
    static const bool installed = [] {
        QAccessible::installFactory(pickableFactory);
        return true;
    }();
    Q_UNUSED(installed);
    label->setProperty(kPickable, true);
    // StrongFocus lets the label take the focus by Tab and by click, so Return can reach it.
    label->setFocusPolicy(Qt::StrongFocus);
}

void closeOnEscape(QWidget* window) {
    // Parented to the window, so the shortcut is deleted together with it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    // WindowShortcut: Escape works wherever the focus is inside this window, and not in other
    // windows.
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

}  // namespace toolkit
