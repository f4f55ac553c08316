// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/toolkit/toolkit.h"

#include <QPointer>
#include <QWidget>
#include <array>

#include "midi/instruments.h"

class QGroupBox;
class QKeyEvent;
class QLabel;
class Session;

// "Choose Instrument": the 128 General MIDI instruments in 16 framed families.
// One left click on a name picks it: the press makes it the session's
// instrument, the release changes the piano's sound and closes the window;
// the main window shows the name from the session.
//
// Create it with new and show() it; it disables the main window while it is
// shown, enables and raises it again however it closes, and deletes itself
// when closed.
class frmTone : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmTone(QWidget* mainWindow, Session& session);

    static constexpr int kFrames = 16;
    static constexpr int kLabels = 128;

    QGroupBox* frame(int index) const { return Frame1[index]; }
    QLabel* label(int index) const { return Label1[index]; }

    void Form_Load(const InstrumentCatalogue& catalogue);
    void fillLabel(const InstrumentCatalogue& catalogue);
    void UnselectTone();
    void Label1_MouseMove(int index, Qt::MouseButtons button, Qt::KeyboardModifiers shift, int x, int y);
    void Form_MouseMove(Qt::MouseButtons button, Qt::KeyboardModifiers shift, int x, int y);
    void Frame1_MouseMove(int index, Qt::MouseButtons button, Qt::KeyboardModifiers shift, int x, int y);
    void Label1_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Label1_MouseUp(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void centreOnOwner();
    // The keyboard on a name: arrows move, Return or Space picks.
    bool labelKey(int index, QKeyEvent* event);
    void markFocused(int index, bool marked);

    // The instruments in reading order: families across the rows, names down each frame.
    std::array<int, kLabels> readingOrder_{};
    int readingPlace(int index) const;
    bool keyboardUsed_ = false;  // the focus has moved by the keyboard: it shows

    Session& session_;

    std::array<QGroupBox*, kFrames> Frame1{};
    std::array<QLabel*, kLabels> Label1{};
    int leftPressedLabel_ = -1;  // the label a left press went down on
    bool centred_ = false;
};
