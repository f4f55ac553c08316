// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QAbstractSlider;
class QLabel;
class QWidget;

// What a screen reader says of the controls: their names and descriptions,
// the value of the bars, and labels that act as buttons.
namespace toolkit {

// "C4" for note 60 (middle C), "F#5" for 78: the letter, a sharp where there
// is one, and the octave. Empty outside 0 .. 127.
QString noteName(int note);

// Sets what a screen reader reads for `w`; an unchanged text is left alone,
// so that a redraw does not make the reader say it again.
void setAccessibleText(QWidget* w, const QString& name, const QString& description = QString());

// A bar that tells its value: `meaning` turns the value into words ("100 ms
// a step"). They become the bar's accessible description whenever the value
// changes, and while the user moves the bar (mouse, wheel or keys) they show
// as a tooltip at its handle. The number itself is the bar's accessible value.
void tellValue(QAbstractSlider* bar, const QString& name, std::function<QString(int)> meaning);

// A label that works as a button: it takes the keyboard focus by Tab and
// click, and a screen reader finds a push button with a "press" action, which
// sends the label a Return key press, as the keyboard would.
void makePickable(QLabel* label);

// Escape closes the window.
void closeOnEscape(QWidget* window);

}  // namespace toolkit
