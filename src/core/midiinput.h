// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <atomic>
#include <bitset>
#include <functional>
#include <memory>

#include "midi/midiinevents.h"
#include "midi/midiinport.h"
#include "midi/midiinrouter.h"

class MidiDrum;
class QTimer;

// Makes the MIDI input the first time it opens; tests hand in a double.
using MidiInFactory = std::function<std::unique_ptr<MidiInPort>()>;

// MIDI keyboards and pad kits playing the program. Their messages go from the
// input's own threads through the router to the synthesizer at once; what to
// show and to record follows through a ring to the thread that owns this
// object, where each message the synthesizer heard goes into a recording as
// a key's would, and the notes that come and go and the programs chosen are
// told by signals, in the order they came. While open, the ports are looked
// for again every second: a keyboard plugged in plays at once, and the notes
// of one pulled out end.
class MidiInput : public QObject {
    Q_OBJECT

public:
    explicit MidiInput(MidiDrum& midi, QObject* parent = nullptr);
    // Nothing comes in any more once it returns.
    ~MidiInput() override;

    // Before the first open().
    void setFactory(MidiInFactory make) { make_ = std::move(make); }
    // Opens the ports of `choice` ("" every device and the program's own
    // input port, "none" nothing, other text the first port whose name holds
    // it). A port that does not open is said on stderr and in the MIDI error
    // box; the others play.
    void open(const QString& choice);
    // Nothing more comes in, and every note that came in and still sounds
    // ends; its note-off is recorded as a key's release would be.
    void close();
    // The names of the input ports open now.
    QStringList portNames() const;
    // The drum volume bar (0..127), which scales the pads' velocities.
    void setDrumVolume(int volume) { router_.setDrumVolume(volume); }

    static constexpr int kRescanMs = 1000;

signals:
    // An incoming piano note is held or let go.
    void pianoNote(int note, bool held);
    // An incoming drum note is struck (held) or let go.
    void drumNote(int note, bool held);
    // A program change from the keyboard.
    void programChosen(int program);

private:
    void rescan();
    void arrived();
    void release(const MidiInRouter::Release& release);
    void catchUp();
    void tell(const MidiInEvent& event);

    MidiDrum& midi_;
    MidiInFactory make_ = makeRtMidiInPort;
    MidiInRouter router_;
    MidiInEvents events_;
    std::bitset<128> heldPiano_;          // incoming piano notes told as held
    std::bitset<128> heldDrum_;           // and drum notes
    std::atomic<bool> dropped_{false};    // the ring was full: news was lost
    QTimer* rescan_ = nullptr;
    // After the router and the ring, which its threads use: it goes first.
    std::unique_ptr<MidiInPort> port_;
};
