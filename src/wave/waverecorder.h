// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <array>

#include "wave/waverecproc.h"

class QLabel;
class QPushButton;
class QTimer;
class QWidget;
class Dialogs;
struct AppState;

// The "WAVE Recorder  " frame of the main window: Play, Stop, Record and Save
// and the green status display. The take lives in the user's private
// temporary folder until it is saved, replaced or the recorder is switched off.
class WaveRecorder : public QObject {
    Q_OBJECT
public:
    WaveRecorder(QWidget* frame7, AppState& state, Dialogs& dialogs, QString tempFolder, QObject* parent = nullptr);
    ~WaveRecorder() override;

    // Power ON enables only Record. Power OFF and shutdown stop a recording or
    // playback, offer to save an unsaved take ("Save Current Recorded Music"),
    // disable all four buttons and delete the temporary file.
    void setWaveRecorderEnabled(bool enabled);
    // Shutdown by a signal (the desktop logging out): nothing may be asked.
    // A recording or playback stops, and an unsaved take is moved to
    // `keepPath` for the next start to offer; the recorder ends as power OFF
    // leaves it. False when a take could not be kept there.
    bool keepTakeAtShutdown(const QString& keepPath);
    // At start: a take kept by keepTakeAtShutdown() is offered ("Save Current
    // Recorded Music"); Yes runs the save dialog, No deletes the take.
    void offerKeptTake(const QString& keepPath);
    // 0 Play, 1 Stop, 2 Record, 3 Save.
    void cmdWave_Click(int index);
    void stopRecWav();
    QString getstatusRec();
    void TmrWav_Timer();

    std::array<QPushButton*, 4> cmdWave{};  // 0 play, 1 stop, 2 record, 3 save
    QLabel* lblwav = nullptr;
    QTimer* TmrWav = nullptr;

    QString tempWavePath() const { return tempWavePath_; }
    QString lastWavePath() const { return lastWavePath_; }
    bool waveRecording() const { return waveRecording_; }
    bool wavePlaying() const { return wavePlaying_; }
    bool waveUnsaved() const { return waveUnsaved_; }
    bool deviceHoldsTake() const { return deviceHoldsTake_; }
    WaveRecProc& waveRecProc() { return proc_; }

private:
    void record();
    void stop();
    void play();
    void save();
    bool saveTake(const QString& source, bool fromDevice);
    void closeTake();
    void setButtons(bool play, bool stop, bool record, bool save);
    void showError(const QString& text);
    void rebuildTempWavePath();
    void recordingLost();
    void stopWaiting(qint64 waitedMs);

    AppState& state_;
    Dialogs& dialogs_;
    QString tempFolder_;
    QString tempWavePath_;
    QString lastWavePath_;
    bool waveRecording_ = false;
    bool wavePlaying_ = false;
    bool waveUnsaved_ = false;
    bool deviceHoldsTake_ = false;  // the temporary file could not be written
    QElapsedTimer recordStartTicks_;
    WaveRecProc proc_;
};
