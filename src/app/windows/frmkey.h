// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/toolkit/toolkit.h"

#include <QPointer>
#include <QWidget>
#include <array>

#include "drums/drumpads.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class Session;

// "Drum Key Setting": the sound of each of the 16 pads, tried with "Sound
// Test", and whether the pad captions name the keys or the joystick inputs.
// It reads the pads from the session and hands the choice back to it; the
// main window shows the new captions from the session.
//
// Open it with `(new frmkey(...))->show()`: it is a window of its own (not a
// child of the main window, so that disabling the main window leaves it
// usable), deletes itself when it closes, disables the main window while it
// shows and enables and raises it when it closes by any way.
class frmkey : public toolkit::ChildWindow {
    Q_OBJECT

public:
    frmkey(QWidget* mainWindow, Session& session);
    ~frmkey() override;

    void Form_Load();
    // tampil true: the joystick input names cover the key names.
    void FrameKey(bool tampil);
    void optInput_Click(int Index);
    void fillcbDrum();
    // A press of any mouse button on a "Sound Test" button.
    void cmdSndTest_MouseDown(int Index);
    // 0 "&Default", 1 "&Save Setting", 2 "&Cancel".
    void cmdAct_Click(int Index);
    void saveSetingDrumKey();

    // Controls, by their names.
    QGroupBox* Frame1;
    std::array<QRadioButton*, 2> optInput{};
    std::array<QGroupBox*, 2> FRMJOY{};
    std::array<QLabel*, kDrumPadCount> lblKeyName{};  // in FRMJOY(0)
    std::array<QLabel*, kDrumPadCount> lblJoyName{};  // in FRMJOY(1)
    std::array<QComboBox*, kDrumPadCount> cbDrumSnd{};
    std::array<QPushButton*, kDrumPadCount> cmdSndTest{};
    std::array<QPushButton*, 3> cmdAct{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // What a screen reader says of each row: the pad's sound list and its test button.
    void nameRows();

    Session& session_;
};
