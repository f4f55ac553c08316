// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "wave/waverecproc.h"

class Dialogs;

// Which of the wave recorder's four buttons can be pressed.
struct WaveButtons {
    bool play = false;
    bool stop = false;
    bool record = false;
    bool save = false;
    friend bool operator==(const WaveButtons&, const WaveButtons&) = default;
};

// The wave recorder's take: recording, playing back and saving what the
// synthesizer plays or a recording source of the sound server hears (see
// setSource()). The take lives in `tempFolder`/tmp.wav (a folder private to
// the user) from its Stop until it is saved, replaced or the recorder is
// switched off. Questions and the save dialog go through `dialogs`; windows
// redraw from buttonsChanged() and statusChanged().
class WaveTake : public QObject {
    Q_OBJECT
public:
    WaveTake(Dialogs& dialogs, QString tempFolder, QObject* parent = nullptr);
    ~WaveTake() override;

    // Where the next takes come from (see WaveRecProc::setSource); until
    // set, the sound server's default source.
    void setSource(const WaveSource& source, std::shared_ptr<SoundTap> tap) { proc_.setSource(source, std::move(tap)); }

    // Starts a new take. An unsaved take is asked about first ("New
    // Record?..."): Yes drops it, any other answer runs save() instead.
    void record();
    // Ends a recording (writing the take) or a playback.
    void stop();
    // Plays the last take back.
    void play();
    // Asks where and writes the take there. False when cancelled or not written.
    bool save();

    // The power: ON enables Record. OFF stops a recording or playback, offers
    // to save an unsaved take ("Save Current Recorded Music"), disables every
    // button and deletes the temporary file.
    void setEnabled(bool enabled);
    // Shutdown by a signal (the desktop logging out): nothing may be asked.
    // A recording or playback stops, and an unsaved take is moved to
    // `keepPath` for the next start to offer; the recorder ends as power OFF
    // leaves it. False when a take could not be kept there.
    bool keepTakeAtShutdown(const QString& keepPath);
    // At start: a take kept by keepTakeAtShutdown() is offered ("Save Current
    // Recorded Music"); Yes runs the save dialog, No deletes the take.
    void offerKeptTake(const QString& keepPath);

    // The display's two lines: the length the device reports and the time
    // since the recording started; the device's error text when it has none.
    QString statusText();
    // Shows statusText() (the display timer calls it every 500 ms while
    // recording).
    void tick();

    // The level of what a recording takes in: the loudest sample since the
    // last call (see samplePeak), for a meter that polls it; 0 while nothing
    // records.
    uint32_t takeLevel();
    // The loudest sample of the last take, known from its Stop until the
    // next Record (0 before).
    uint32_t lastTakePeak() const { return lastTakePeak_; }

    WaveButtons buttons() const { return buttons_; }
    bool isRecording() const { return recording_; }
    bool isPlaying() const { return playing_; }
    bool isUnsaved() const { return unsaved_; }
    // The take could not be written to the temporary file: the device keeps it.
    bool deviceHoldsTake() const { return deviceHoldsTake_; }
    QString tempWavePath() const { return tempWavePath_; }
    QString lastWavePath() const { return lastWavePath_; }
    QTimer& displayTimer() { return timer_; }
    WaveRecProc& waveRecProc() { return proc_; }

signals:
    void buttonsChanged();
    // The display's new text; shown at once (a stop still collecting the end
    // of the take sends it from inside the command).
    void statusChanged(const QString& text);
    // What the display says of the take's level, once: its peak after Stop
    // (wavePeakText), and an empty text when a new recording starts.
    void peakChanged(const QString& text);

private:
    bool keepInterruptedTake(const QString& keepPath);
    void setUnsaved(bool unsaved);
    bool saveTake(const QString& source, bool fromDevice);
    void closeTake();
    void setButtons(const WaveButtons& b);
    void showError(const QString& text);
    void rebuildTempWavePath();
    void recordingLost();
    void stopWaiting(qint64 waitedMs);

    Dialogs& dialogs_;
    QString tempFolder_;
    QString tempWavePath_;
    QString lastWavePath_;
    bool recording_ = false;
    bool playing_ = false;
    bool unsaved_ = false;
    bool deviceHoldsTake_ = false;
    uint32_t lastTakePeak_ = 0;
    WaveButtons buttons_;
    QElapsedTimer recordStart_;
    QTimer timer_;
    WaveRecProc proc_;
};
