// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <functional>
#include <mutex>

#include "base/appstate.h"
#include "midi/midioutport.h"

class Dialogs;

// The program's one MIDI output port and the messages sent through it.
class MidiDrum {
    Q_DECLARE_TR_FUNCTIONS(MidiDrum)

public:
    MidiDrum(const AppState& state, Dialogs& dialogs, MidiOutPort& port);

    uint32_t openMidiPort();
    uint32_t closeMidiPort();
    void showMidiError(uint32_t result);

    void sendChannelMessage(uint8_t status, uint8_t channel, uint8_t data1, uint8_t data2);
    void sendShortMessage(MidiShortMessage message);
    // As sendShortMessage, without the message box: true when the port took it.
    // For a caller that reports a failure once itself.
    bool trySendShortMessage(MidiShortMessage message);
    // "Midi Note Send Error, Please Check Power!!"
    void showSendError();
    // Note-off for notes 1 to 127 of one channel, straight to the port.
    void releaseAllNotes(uint8_t channel);

    // Handed every message sent, before the port sees it (the recorder keeps
    // what comes while a track records).
    void setRecorderTap(std::function<void(MidiShortMessage)> appendEvent) { appendEvent_ = std::move(appendEvent); }

    // The joystick's thread sends its strikes itself. The port is opened,
    // closed, replaced and sent to under one lock, so such a send never
    // reaches a port that is closed or closing; it goes out only while
    // openMidiPort has the port open. No recorder tap, no message box: the
    // GUI thread does those when the strike reaches it (recordSent,
    // showSendError). Safe from any thread.
    enum class DeviceSend { Closed, Sent, Failed };
    DeviceSend sendFromDevice(MidiShortMessage message);
    // Hands a message sent by sendFromDevice to the recorder tap, as a send
    // from this thread would have.
    void recordSent(MidiShortMessage message);

    MidiOutPort& port() { return port_; }
    void setPort(MidiOutPort& port) {
        std::lock_guard lock(portMutex_);
        port_ = std::ref(port);
        open_ = false;
    }
    // Holds every send back while a caller looks at the port's own records.
    std::unique_lock<std::mutex> lockPort() { return std::unique_lock(portMutex_); }

    static MidiShortMessage pack(uint8_t status, uint8_t channel, uint8_t data1, uint8_t data2);

private:
    const AppState& state_;
    Dialogs& dialogs_;
    std::reference_wrapper<MidiOutPort> port_;
    std::function<void(MidiShortMessage)> appendEvent_;
    std::mutex portMutex_;
    bool open_ = false;  // openMidiPort opened the port and closeMidiPort has not closed it
};
