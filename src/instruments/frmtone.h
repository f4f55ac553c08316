// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/toolkit/toolkit.h"

#include <QPointer>
#include <QWidget>
#include <array>

#include "base/appstate.h"
#include "midi/instruments.h"

class MidiDrum;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QPushButton;

// "Choose Instrument": the 128 General MIDI instruments in 16 framed families.
// One left click on a name picks it: the piano changes instrument at once, the
// instrument button shows the name, and the window closes.
//
// Create it with new and show() it; it disables the main window while it is
// shown, enables and raises it again however it closes, and deletes itself
// when closed.
class frmTone : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmTone(QWidget* mainWindow, AppState& state, MidiDrum& midi, const InstrumentCatalogue& catalogue,
            QPushButton* command2, QAbstractButton* chkReverb);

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

    AppState& state_;
    MidiDrum& midi_;
    QPointer<QPushButton> command2_;
    QPointer<QAbstractButton> chkReverb_;

    std::array<QGroupBox*, kFrames> Frame1{};
    std::array<QLabel*, kLabels> Label1{};
    int leftPressedLabel_ = -1;  // the label a left press went down on
    bool centred_ = false;
};
