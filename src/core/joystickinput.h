// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <array>
#include <atomic>
#include <cstdint>

#include "base/appstate.h"
#include "base/midimessage.h"
#include "drums/drumpads.h"
#include "drums/joystick.h"

class MidiDrum;
class QTimer;

// The joystick playing the drum pads. The joystick's own thread sends a
// strike's note-on while the power is ON; each reading it hands over is
// applied to the pads here (joyPlay's rules), where the strikes are shown
// and recorded and the releases shown. The pads' table and what each pad
// shows belong to the owner, which draws and sounds through the signals.
class JoystickInput : public QObject {
    Q_OBJECT

public:
    // `pads` keeps each pad's joyPressed; `padLit` is what each pad shows now.
    JoystickInput(const AppState& state, DrumPadTable& pads, const std::array<bool, kDrumPadCount>& padLit,
                  MidiDrum& midi, QObject* parent = nullptr);
    ~JoystickInput() override;

    // Looks for joystick 1 on the joystick's thread once the event loop runs,
    // and plays from its first reading on.
    void start();
    // A pad's sound or the drum volume changed: the note-on each strike sends.
    void updateStrikes();
    // The power switch waits for the synthesizer: an input held meanwhile
    // strikes once the power is ON.
    void setPowerPending(bool pending) { powerPending_ = pending; }
    // The latest reading applied to the pads.
    void applyReading();
    // As applyReading, once the event at hand is done (the power has changed).
    void applySoon();

    const Joystick& device() const { return joystick_; }

    // How soon a release held back by a pad key or the mouse is tried again.
    static constexpr int kRecheckMs = 10;

signals:
    // An input struck the pad: it sounds and shows struck.
    void strike(int pad);
    // The pad shows struck (its note-on went out already) or idle.
    void padLit(int pad, bool lit);

private:
    MidiShortMessage strikeOf(int pad) const { return strikes_[pad].load(std::memory_order_relaxed); }

    const AppState& state_;
    DrumPadTable& pads_;
    const std::array<bool, kDrumPadCount>& padLit_;
    MidiDrum& midi_;
    bool powerPending_ = false;
    // The note-on of each pad's strike, for the joystick's thread.
    std::array<std::atomic<MidiShortMessage>, kDrumPadCount> strikes_{};
    // Tries a release again while a pad key or the mouse keeps a pad struck,
    // or while the power is on its way ON with an input held.
    QTimer* recheck_ = nullptr;
    // After the strikes, which its thread reads: it goes first.
    Joystick joystick_;
};
