// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <memory>

#include "core/wavetake.h"

class QLabel;
class QPushButton;
class QTimer;
class QWidget;
class Dialogs;
struct AppState;

// The "WAVE Recorder  " frame of the main window: Play, Stop, Record and Save
// and the green status display. It shows the take's state and hands the
// clicks to it; the rules live in WaveTake.
class WaveRecorder : public QObject {
    Q_OBJECT
public:
    // Showing `take`, which must outlive the panel.
    WaveRecorder(QWidget* frame7, WaveTake& take, QObject* parent = nullptr);
    ~WaveRecorder() override;

    // The buttons' clicks: 0 Play, 1 Stop, 2 Record, 3 Save.
    void cmdWave_Click(int index);

    std::array<QPushButton*, 4> cmdWave{};  // 0 play, 1 stop, 2 record, 3 save
    QLabel* lblwav = nullptr;
    QTimer* TmrWav = nullptr;  // the take's display timer


private:
    void build(QWidget* frame7);
    void showButtons();
    void showStatus(const QString& text);

    WaveTake* take_ = nullptr;
};
