// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/toolkit/toolkit.h"

#include <QWidget>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class Dialogs;
class Session;

// "Sound Settings": the built-in synthesizer's SoundFont, master level and
// output buffer, the MIDI output and input, and whether the power comes ON as
// the program starts. Every change is heard at once and stored in the
// settings file.
//
// Create it with new and show() it; it disables the main window while it is
// shown, enables and raises it again however it closes, and deletes itself
// when closed.
class frmSound : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmSound(QWidget* mainWindow, Session& session, Dialogs& dialogs, QStringList soundFontFolders);
    // The SoundFont folders of the machine and the user.
    frmSound(QWidget* mainWindow, Session& session, Dialogs& dialogs);

    // The master level's slider runs in tenths of a decibel against the
    // synthesizer's default level.
    static constexpr int kGainMinTenths = -400;
    static double gainFromTenths(int tenths);
    static int tenthsFromGain(double gain);
    // "-6.0 dB"; "Silent" for none.
    static QString gainText(double gain);

    // The fixed output buffers offered beside "Automatic", smallest first.
    struct Buffer {
        int periodSize;
        int periods;
    };
    static const std::vector<Buffer>& fixedBuffers();

    QComboBox* cboSoundFont = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLabel* lblSoundFont = nullptr;  // loading, or why not
    QSlider* sldGain = nullptr;
    QLabel* lblGain = nullptr;
    QComboBox* cboLatency = nullptr;
    QComboBox* cboMidiOut = nullptr;
    QComboBox* cboMidiIn = nullptr;
    QCheckBox* chkPowerOnAtStart = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillSoundFonts();
    void selectSoundFontInUse();
    void soundFontPicked(int index);
    void browse();
    void soundFontSwitched(bool loaded, const QString& soundFont);
    void fillLatency();
    void latencyPicked(int index);
    void fillPorts();
    int addSoundFont(const QString& path);

    Session& session_;
    Dialogs& dialogs_;
    QStringList folders_;
    QString loading_;  // the SoundFont on its way in
};
