// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <QString>

#include "base/midimessage.h"

class SoundTap;


// Result codes of the port calls; 0 is success.
namespace midiresult {
constexpr uint32_t kNoError = 0;
constexpr uint32_t kBadDeviceId = 2;
constexpr uint32_t kAllocated = 4;
constexpr uint32_t kInvalidHandle = 5;
constexpr uint32_t kNoMemory = 7;
constexpr uint32_t kInvalidParam = 11;
constexpr uint32_t kNoDevice = 68;
}  // namespace midiresult

// One MIDI output port: opened at power ON, closed at power OFF and exit.
class MidiOutPort {
public:
    virtual ~MidiOutPort() = default;
    // Gets ready for open() without waiting for it: the embedded synthesizer
    // loads its SoundFont on a thread of its own, and with it the instrument
    // `program` that the open will choose on channel 0. True while that work
    // still runs; `ready` is then called once it ends, on that thread. False
    // when open() has nothing to wait for; `ready` is then never called.
    virtual bool prepare(uint8_t program, std::function<void()> ready) {
        (void)program;
        (void)ready;
        return false;
    }
    // Waits for a preparation still running.
    virtual uint32_t open() = 0;
    // A send or close on a port that is not open answers kInvalidHandle.
    virtual uint32_t send(MidiShortMessage message) = 0;
    virtual uint32_t close() = 0;
    // Why the last open failed, in a few words naming the port or SoundFont;
    // empty when it did not fail or the port cannot tell.
    virtual QString errorText() const { return QString(); }
    // True once an open port's sound output has gone away for good (the sound
    // server ended and did not come back while the port waited for it):
    // nothing sent is heard until the port is closed and opened again. While
    // it waits, the port stays open and this stays false. Safe to ask from
    // the GUI thread at any time.
    virtual bool outputLost() const { return false; }
    // What the port's own synthesizer renders, for the wave recorder; null
    // for a port that renders nothing itself (an external MIDI port).
    virtual std::shared_ptr<SoundTap> soundTap() const { return nullptr; }

    // ---- the embedded synthesizer's own choices, changed while it plays ----
    // A port without a synthesizer of its own answers false to each and
    // changes nothing.
    //
    // Loads `soundFont` on a thread of its own while the one loaded plays on,
    // then puts it in its place between two blocks, every channel keeping its
    // instrument, controllers and sounding notes. `done` is called on that
    // thread once it ends: loaded, or why not (the old SoundFont then plays on).
    using SoundFontDone = std::function<void(bool loaded, const QString& soundFont, const QString& why)>;
    virtual bool switchSoundFont(const QString& soundFont, SoundFontDone done) {
        (void)soundFont;
        (void)done;
        return false;
    }
    // The master level, 0..10, heard at once.
    virtual bool setGain(double gain) {
        (void)gain;
        return false;
    }
    // The output buffer: both unset, one that starts small and grows on
    // underruns; otherwise fixed (an unset one at its default). An open
    // output plays through the new buffer at once.
    virtual bool setBuffer(std::optional<int> periodSize, std::optional<int> periods) {
        (void)periodSize;
        (void)periods;
        return false;
    }
    // Frames per second of the output (0 for a port without a synthesizer).
    virtual int outputRate() const { return 0; }
};

// Where the sound goes: an empty port name is the embedded synthesizer (with
// `soundFont`, or the system's General MIDI SoundFont when empty, played at
// `gain`, or the synthesizer's default level when unset, through an output
// buffer of `periods` periods of `periodSize` frames, or the synthesizer's
// defaults when unset); any other name is an external MIDI port.
struct MidiOutChoice {
    QString portName;
    QString soundFont;
    std::optional<double> gain;
    std::optional<int> periodSize = std::nullopt;
    std::optional<int> periods = std::nullopt;

    // Nothing chosen: the embedded synthesizer with the system's SoundFont at its defaults.
    bool isDefault() const {
        return portName.trimmed().isEmpty() && soundFont.trimmed().isEmpty() && !gain && !periodSize && !periods;
    }
};

std::unique_ptr<MidiOutPort> makeMidiOutPort(const MidiOutChoice& choice);
