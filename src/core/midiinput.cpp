// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/midiinput.h"

#include <cstdio>

#include <QTimer>

#include "base/midimessage.h"
#include "midi/mididrum.h"

MidiInput::MidiInput(MidiDrum& midi, QObject* parent) : QObject(parent), midi_(midi) {
    rescan_ = new QTimer(this);
    rescan_->setInterval(kRescanMs);
    connect(rescan_, &QTimer::timeout, this, &MidiInput::rescan);
    connect(&events_, &MidiInEvents::arrived, this, &MidiInput::arrived);
}

MidiInput::~MidiInput() {
    if (port_) port_->close();
}

void MidiInput::open(const QString& choice) {
    if (!port_) {
        port_ = make_();
        // On the input's own thread: the synthesizer hears the message at
        // once; this thread learns of it through the ring.
        port_->setHandler([this](int source, const unsigned char* bytes, size_t size) {
            MidiInRouter::Routed routed = router_.route(source, bytes, size);
            uint8_t sent = 0;
            for (uint8_t i = 0; i < routed.count; ++i) {
                if (midi_.sendFromDevice(routed.synth[i]) == MidiDrum::DeviceSend::Sent) routed.synth[sent++] = routed.synth[i];
            }
            routed.count = sent;
            if ((sent > 0 || routed.event.kind != MidiInEvent::Kind::None) && !events_.push(routed))
                dropped_.store(true, std::memory_order_release);
        });
    }
    const MidiInPort::Changes changes = port_->open(choice);
    for (const QString& failed : changes.failed) {
        std::fprintf(stderr, "vemo-piano: the MIDI input did not open: %s\n", qPrintable(failed));
    }
    if (!changes.failed.isEmpty()) midi_.showMidiError(midiresult::kBadDeviceId);
    rescan_->start();
}

void MidiInput::close() {
    rescan_->stop();
    if (!port_ || port_->portNames().isEmpty()) return;  // nothing could come in
    port_->close();
    arrived();
    release(router_.releaseAll());
}

QStringList MidiInput::portNames() const { return port_ ? port_->portNames() : QStringList(); }

void MidiInput::rescan() {
    if (!port_) return;
    const MidiInPort::Changes changes = port_->rescan();
    arrived();
    for (int source : changes.gone) release(router_.releaseSource(source));
}

// The note-offs go out as the keys' would, so that a recording takes them too.
void MidiInput::release(const MidiInRouter::Release& release) {
    for (MidiShortMessage m : release.synth) midi_.trySendShortMessage(m);
    for (const MidiInEvent& e : release.events) tell(e);
}

void MidiInput::arrived() {
    for (const MidiInRouter::Routed& routed : events_.drain()) {
        for (uint8_t i = 0; i < routed.count; ++i) midi_.recordSent(routed.synth[i]);
        tell(routed.event);
    }
    if (dropped_.exchange(false, std::memory_order_acq_rel)) catchUp();
}

// More came in than this thread could follow (a flood from a device): the
// synthesizer heard it all, but some news of it was lost on the way here.
// What is held now is told, and a note that ended unseen ends in a recording
// too, so that the take holds no note that never stops.
void MidiInput::catchUp() {
    for (int note = 0; note < 128; ++note) {
        const auto n = static_cast<uint8_t>(note);
        for (const bool drum : {false, true}) {
            const std::bitset<128>& told = drum ? heldDrum_ : heldPiano_;
            const bool held = router_.isHeld(drum, n);
            if (told[note] == held) continue;
            if (!held && !drum) midi_.recordSent(midi::pack(midi::NoteOff, MidiInRouter::kPianoChannel, n));
            tell({drum ? MidiInEvent::Kind::DrumNote : MidiInEvent::Kind::PianoNote, n, held});
        }
    }
}

void MidiInput::tell(const MidiInEvent& event) {
    const auto index = static_cast<size_t>(event.value & 0x7F);
    switch (event.kind) {
        case MidiInEvent::Kind::PianoNote:
            heldPiano_[index] = event.held;
            emit pianoNote(event.value, event.held);
            break;
        case MidiInEvent::Kind::DrumNote:
            heldDrum_[index] = event.held;
            emit drumNote(event.value, event.held);
            break;
        case MidiInEvent::Kind::Program:
            emit programChosen(event.value);
            break;
        case MidiInEvent::Kind::None:
            break;
    }
}
