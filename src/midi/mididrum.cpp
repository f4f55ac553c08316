// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/mididrum.h"

#include <cstdio>

#include "base/dialogs.h"

MidiDrum::MidiDrum(const AppState& state, Dialogs& dialogs, MidiOutPort& port)
    : state_(state), dialogs_(dialogs), port_(port) {}

// The status and channel are added and cut to 8 bits, so pack(0x90, 9, 36, 100) gives status 0x99
// with both data bytes. A status that carries one data byte drops data2: pack(0xC0, 0, 5, 77)
// sends 0xC0 and 5 only.
MidiShortMessage MidiDrum::pack(uint8_t status, uint8_t channel, uint8_t data1, uint8_t data2) {
    const auto statusByte = static_cast<uint8_t>(status + channel);
    return midi::packBytes(statusByte, data1, midi::dataBytes(statusByte) == 2 ? data2 : 0);
}

// The port is opened and open_ is set under portMutex_, so sendFromDevice sends only once the port
// is open. The error report below runs after the lock is released, so device sends are not held
// back while the message box is up.
uint32_t MidiDrum::openMidiPort() {
    uint32_t result;
    {
        std::lock_guard lock(portMutex_);
        result = port_.get().open();
        if (result == midiresult::kNoError) open_ = true;
    }
    if (result != midiresult::kNoError) {
        // The message box says what kind of failure; standard error says which
        // port or SoundFont, and why.
        const QString why = port_.get().errorText();
        std::fprintf(stderr, "vemo-piano: the MIDI output did not open: %s\n",
                     qPrintable(why.isEmpty() ? QStringLiteral("error %1").arg(result) : why));
        showMidiError(result);
        return result;
    }
    // Goes through sendChannelMessage so the recorder tap sees the program change, and a failed
    // send shows the send error.
    sendChannelMessage(midi::ProgramChange, 0, static_cast<uint8_t>(state_.currentProgram), 0);
    return result;
}

uint32_t MidiDrum::closeMidiPort() {
    uint32_t result;
    {
        std::lock_guard lock(portMutex_);
        // open_ is cleared only when the close succeeds.
        result = port_.get().close();
        if (result == midiresult::kNoError) open_ = false;
    }
    // kNoError falls to the default case, so a successful close shows no box.
    showMidiError(result);
    return result;
}

void MidiDrum::showMidiError(uint32_t result) {
    QString text;
    switch (result) {
        case midiresult::kNoDevice:
            text = tr("There's No Midi Port / Souncard");
            break;
        case midiresult::kAllocated:
            text = tr("Resource Has Been Used");
            break;
        case midiresult::kBadDeviceId:
            text = tr("Unsupported Midi Port ");
            break;
        case midiresult::kInvalidParam:
            text = tr("Wrong Parameter!");
            break;
        case midiresult::kNoMemory:
            text = tr("Memory Cannot Be Allocated !");
            break;
        // Codes without a text here (kNoError among them) show nothing.
        default: return;
    }
    dialogs_.messageBox(text, MsgIcon::Information, MsgButtons::Ok,
                        //: the title of a message box
                        tr("ERROR"));
}

void MidiDrum::sendChannelMessage(uint8_t status, uint8_t channel, uint8_t data1, uint8_t data2) {
    sendShortMessage(pack(status, channel, data1, data2));
}

void MidiDrum::sendShortMessage(MidiShortMessage message) {
    if (!trySendShortMessage(message)) showSendError();
}

bool MidiDrum::trySendShortMessage(MidiShortMessage message) {
    // The tap runs before the lock is taken and before the send, so it gets the message even when
    // the send fails.
    recordSent(message);
    std::lock_guard lock(portMutex_);
    return port_.get().send(message) == midiresult::kNoError;
}

void MidiDrum::recordSent(MidiShortMessage message) {
    if (appendEvent_) appendEvent_(message);
}

MidiDrum::DeviceSend MidiDrum::sendFromDevice(MidiShortMessage message) {
    std::lock_guard lock(portMutex_);
    // Checked under the same lock that open, close and setPort take, so a send never overlaps a
    // close.
    if (!open_) return DeviceSend::Closed;
    return port_.get().send(message) == midiresult::kNoError ? DeviceSend::Sent : DeviceSend::Failed;
}

void MidiDrum::showSendError() {
    dialogs_.messageBox(tr("Midi Note Send Error, Please Check Power!!"), MsgIcon::None, MsgButtons::Ok,
                        QString());
}

void MidiDrum::releaseAllNotes(uint8_t channel) {
    std::lock_guard lock(portMutex_);
    // Builds the message in the same layout as pack: channel 0, note 60 gives 128 + 60 × 256 =
    // 0x3C80, which is status 0x80, note 60 and velocity 0. Note 0 is skipped. It goes past the
    // tap and the message box, and failures are ignored.
    for (uint32_t note = 1; note <= 127; ++note) port_.get().send(128u + channel + note * 256u);
}
