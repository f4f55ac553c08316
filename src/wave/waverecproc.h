// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <map>
#include <memory>

#include "base/wavesource.h"
#include "wave/wavedevice.h"

class Dialogs;

// The wave recorder's device, driven by command strings:
//   open new type waveaudio alias A       a new recording (16-bit stereo, 44100)
//   set A time format bytes|milliseconds|samples
//         [bitspersample 16] [channels 1|2] [samplespersec N]
//   record A / play A / stop A / close A
//   save A PATH                           the recording as a WAVE file
//   open PATH [type waveaudio] alias A    a WAVE file to play
//   status A length|mode                  length in the device's time format
// PATH is the whole text in its place, blanks included; it may be quoted.
// Aliases are not case sensitive.
class WaveRecProc : public QObject {
    Q_OBJECT
public:
    // `scratchFolder` holds recordings in progress; it should be private to
    // the user. Failed commands are shown through `dialogs`.
    WaveRecProc(Dialogs& dialogs, QString scratchFolder, QObject* parent = nullptr);
    // The same with new recordings captured through `api` only.
    WaveRecProc(Dialogs& dialogs, QString scratchFolder, CaptureApi api, QObject* parent = nullptr);
    ~WaveRecProc() override;

    // 0 on success. On failure shows the error text in an "ERROR!" box with
    // the information icon and returns the code.
    uint32_t mciCommand(const QString& command);
    // The same without a message box; `answer` gets the reply of "status".
    uint32_t sendString(const QString& command, QString* answer = nullptr);
    static QString errorText(uint32_t code) { return waveErrorText(code); }

    // Where new recordings take their sound from: the program's synthesizer
    // through `tap` (where the port has none, as an external MIDI port, the
    // default output's monitor "@DEFAULT_MONITOR@" instead, said once on
    // standard error), the sound server's default source, or a source of
    // it by name. Until set: the default source. Recordings already open
    // keep theirs.
    void setSource(const WaveSource& source, std::shared_ptr<SoundTap> tap);
    const WaveSource& source() const { return source_; }

    // Gets the recording source ready (connects to the sound server in the
    // background), so that a later "record" starts at once.
    void prepareRecording();

    // The device behind an alias, or null (for tests and benchmarks).
    WaveDevice* device(const QString& alias) const;

signals:
    // A recording device went away while recording; what it captured is kept.
    // Connect it queued when the slot sends commands.
    void recordingLost(const QString& alias);
    // "stop" on a recording is still waiting for the last of the sound after
    // `waitedMs`; sent again while the wait lasts. Connect it directly: the
    // command has not returned yet.
    void stopWaiting(const QString& alias, qint64 waitedMs);

private:
    uint32_t openCommand(const QString& rest);
    CaptureSource captureSource();
    uint32_t setCommand(WaveDevice& d, const QString& rest);
    void service();

    Dialogs& dialogs_;
    QString scratchFolder_;
    CaptureApi api_ = CaptureApi::Automatic;
    WaveSource source_{WaveSource::Kind::Input, QString()};
    std::shared_ptr<SoundTap> tap_;
    bool monitorSaid_ = false;  // the notice that the monitor stands in for the synthesizer
    // Declared before the devices, so they stop after them.
    PulseClient pulse_;
    SdlAudio sdl_;
    std::map<QString, std::unique_ptr<WaveDevice>> devices_;
    QTimer serviceTimer_;
    QString lastSaveProblem_;  // of the save the last command made
};
