#include "midi/rtmidiport.h"

#include <rtmidi/RtMidi.h>

#include <vector>

RtMidiPort::RtMidiPort(QString portName) : portName_(std::move(portName)) {}

RtMidiPort::~RtMidiPort() { close(); }

uint32_t RtMidiPort::open() {
    if (out_) return midiresult::kAllocated;
    try {
        auto out = std::make_unique<RtMidiOut>(RtMidi::UNSPECIFIED, "Vemo Piano And Drum");
        const unsigned count = out->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            const QString name = QString::fromStdString(out->getPortName(i));
            if (name.contains(portName_, Qt::CaseInsensitive)) {
                out->openPort(i, "Vemo Piano And Drum");
                out_ = std::move(out);
                return midiresult::kNoError;
            }
        }
        return count == 0 ? midiresult::kNoDevice : midiresult::kBadDeviceId;
    } catch (const RtMidiError& e) {
        return e.getType() == RtMidiError::MEMORY_ERROR ? midiresult::kNoMemory : midiresult::kNoDevice;
    }
}

uint32_t RtMidiPort::send(MidiShortMessage m) {
    if (!out_) return midiresult::kInvalidHandle;
    const unsigned char status = m & 0xFF;
    std::vector<unsigned char> bytes{status, static_cast<unsigned char>((m >> 8) & 0x7F)};
    const unsigned kind = status & 0xF0;
    if (kind != 0xC0 && kind != 0xD0) bytes.push_back(static_cast<unsigned char>((m >> 16) & 0x7F));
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
            std::vector<unsigned char> off{static_cast<unsigned char>(0xB0 | ch), 120, 0};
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

