// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/rtmidiport.h"

#include <rtmidi/RtMidi.h>

#include <QStringList>
#include <vector>

#include "base/midimessage.h"
#include "midi/jackclient.h"

RtMidiPort::RtMidiPort(QString portName) : portName_(std::move(portName)) {}

RtMidiPort::~RtMidiPort() { close(); }

// RtMidi's own choice of system stops at the first one that fails (the ALSA
// sequencer missing, say), so every system it was built with is tried in turn:
// the first port whose name contains the wanted name wins.
uint32_t RtMidiPort::open() {
    if (out_) return midiresult::kAllocated;
    error_.clear();
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    QStringList failures;
    bool anyPort = false;
    bool noMemory = false;
    for (const RtMidi::Api api : apis) {
        if (api == RtMidi::RTMIDI_DUMMY) continue;
        const QString system = QString::fromStdString(RtMidi::getApiDisplayName(api));
        // Without a server RtMidi's JACK output says so on standard error in
        // lines of its own, and has no ports anyway.
        if (api == RtMidi::UNIX_JACK && !jackclient::serverRunning("Vemo Piano And Drum")) {
            failures << QStringLiteral("%1: no JACK server running").arg(system);
            continue;
        }
        try {
            auto out = std::make_unique<RtMidiOut>(api, "Vemo Piano And Drum");
            const unsigned count = out->getPortCount();
            QStringList seen;
            for (unsigned i = 0; i < count; ++i) {
                const QString name = QString::fromStdString(out->getPortName(i));
                if (name.contains(portName_, Qt::CaseInsensitive)) {
                    out->openPort(i, "Vemo Piano And Drum");
                    out_ = std::move(out);
                    return midiresult::kNoError;
                }
                seen << QStringLiteral("\"%1\"").arg(name);
                anyPort = true;
            }
            failures << QStringLiteral("%1 ports: %2")
                            .arg(system, count == 0 ? QStringLiteral("none") : seen.join(QStringLiteral(", ")));
        } catch (const RtMidiError& e) {
            if (e.getType() == RtMidiError::MEMORY_ERROR) noMemory = true;
            failures << QStringLiteral("%1: %2").arg(system, QString::fromStdString(e.getMessage()).trimmed());
        }
    }
    error_ = QStringLiteral("no MIDI output port named \"%1\" (%2)")
                 .arg(portName_, failures.isEmpty() ? QStringLiteral("RtMidi has no MIDI system")
                                                    : failures.join(QStringLiteral("; ")));
    if (noMemory && !anyPort) return midiresult::kNoMemory;
    return anyPort ? midiresult::kBadDeviceId : midiresult::kNoDevice;
}

uint32_t RtMidiPort::send(MidiShortMessage m) {
    if (!out_) return midiresult::kInvalidHandle;
    const unsigned char status = midi::status(m);
    std::vector<unsigned char> bytes{status, static_cast<unsigned char>(midi::data1(m))};
    if (midi::dataBytes(status) == 2) bytes.push_back(static_cast<unsigned char>(midi::data2(m)));
    try {
        out_->sendMessage(&bytes);
    } catch (const RtMidiError&) {
        return midiresult::kInvalidHandle;
    }
    return midiresult::kNoError;
}

uint32_t RtMidiPort::close() {
    if (!out_) return midiresult::kInvalidHandle;
    try {
        // All sound off and all notes off on every channel.
        for (unsigned char ch = 0; ch < 16; ++ch) {
            std::vector<unsigned char> off{static_cast<unsigned char>(midi::ControlChange | ch), midi::kAllSoundOff, 0};
            out_->sendMessage(&off);
            off[1] = 123;
            out_->sendMessage(&off);
        }
        out_->closePort();
    } catch (const RtMidiError&) {
    }
    out_.reset();
    return midiresult::kNoError;
}

