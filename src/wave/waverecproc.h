#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <map>
#include <memory>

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
    ~WaveRecProc() override;

    // 0 on success. On failure shows the error text in an "ERROR!" box with
    // the information icon and returns the code.
    uint32_t mciCommand(const QString& command);
    // The same without a message box; `answer` gets the reply of "status".
    uint32_t sendString(const QString& command, QString* answer = nullptr);
    static QString errorText(uint32_t code) { return waveErrorText(code); }

    // The device behind an alias, or null (for tests and benchmarks).
    WaveDevice* device(const QString& alias) const;

signals:
    // A recording device went away while recording; what it captured is kept.
    // Connect it queued when the slot sends commands.
    void recordingLost(const QString& alias);

private:
    uint32_t openCommand(const QString& rest);
    uint32_t setCommand(WaveDevice& d, const QString& rest);
    void service();

    Dialogs& dialogs_;
    QString scratchFolder_;
    SdlAudio sdl_;  // declared before the devices, so it stops after them
    std::map<QString, std::unique_ptr<WaveDevice>> devices_;
    QTimer serviceTimer_;
};
