// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <array>
#include <atomic>
#include <cstddef>
#include <vector>

#include "midi/midiinrouter.h"

class QSocketNotifier;

// Carries what became of each MIDI input message (the messages the input's
// thread sent to the synthesizer, for the recorder; the key or pad lit or
// dark, or the program change, for the window) from the MIDI input's
// threads to the GUI thread. push() neither allocates nor takes a lock: it fills a slot of a
// fixed ring and, when the GUI thread has nothing waiting yet, writes one
// byte into a pipe, which wakes the GUI thread's event loop; `arrived` is
// then emitted there, and drain() hands over everything pushed so far.
class MidiInEvents final : public QObject {
    Q_OBJECT
public:
    static constexpr size_t kCapacity = 1024;

    explicit MidiInEvents(QObject* parent = nullptr);
    ~MidiInEvents() override;

    // From any thread. False when the ring is full (the GUI thread has not
    // drained 1024 events): the event is dropped.
    bool push(const MidiInRouter::Routed& routed);
    // On the GUI thread: every event pushed so far, in the order each
    // thread pushed them.
    std::vector<MidiInRouter::Routed> drain();

signals:
    // On the GUI thread, once events wait after the last drain().
    void arrived();

private:
    struct Slot {
        std::atomic<size_t> sequence{0};
        MidiInRouter::Routed routed;
    };
    void woken();

    std::array<Slot, kCapacity> slots_;
    alignas(64) std::atomic<size_t> tail_{0};  // the next slot to fill
    alignas(64) size_t head_ = 0;              // the next slot to drain (GUI thread)
    std::atomic<bool> wakeSent_{false};
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};
