// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// The program's own MIDI client name, and the name of the input port that
// other programs connect to.
inline constexpr const char* kMidiClientName = "Vemo Piano And Drum";

// MIDI input: the ports a keyboard or a drum pad kit plays into.
//
// Each open port has a source id (0 .. kMaxSources-1) that stays its own while
// the port is open; an id freed by a port that went away is given out again
// only after every other id was (so its notes are released first).
class MidiInPort {
public:
    static constexpr int kMaxSources = 64;

    // Called on the MIDI system's own thread (one per port with JACK) for each
    // message but system exclusive, timing clock and active sensing. It must
    // not wait for the GUI thread.
    using Handler = std::function<void(int source, const unsigned char* bytes, size_t size)>;

    // What open() and rescan() did.
    struct Changes {
        QStringList opened;  // names of the ports opened now
        QStringList failed;  // a port that could not be opened, and why: "name: why"
        std::vector<int> gone;  // sources whose port went away; they are closed now
    };

    virtual ~MidiInPort() = default;

    // Set before open(); not while a port is open.
    virtual void setHandler(Handler handler) = 0;
    // Opens the ports of `choice` (closing those open): "" every hardware input
    // present now plus the input "Vemo Piano And Drum" that other programs can
    // connect to; "none" nothing; any other text the first port whose name
    // contains it, ignoring case.
    virtual Changes open(const QString& choice) = 0;
    // Opens ports of the choice that appeared since open() (a keyboard plugged
    // in: every new hardware input for "", the first matching port for a name
    // while none is open) and closes those that went away.
    virtual Changes rescan() = 0;
    // Closes every port; nothing reaches the handler once it returns.
    virtual void close() = 0;
    // The names of the ports open, in the order they were opened.
    virtual QStringList portNames() const = 0;
    // The name of the port of `source`; empty when none is open with that id.
    virtual QString portName(int source) const = 0;
};

// Over RtMidi, each MIDI system it was built with in turn (ALSA sequencer,
// JACK). A system that is missing or fails is skipped with one line on
// standard error naming it, and is not tried again until the next open().
std::unique_ptr<MidiInPort> makeRtMidiInPort();
