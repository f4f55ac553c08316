// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/joystickinput.h"

#include <QTimer>

#include "base/midimessage.h"
#include "midi/mididrum.h"

JoystickInput::JoystickInput(const AppState& state, DrumPadTable& pads,
                             const std::array<bool, kDrumPadCount>& padLit, MidiDrum& midi, QObject* parent)
    : QObject(parent), state_(state), pads_(pads), padLit_(padLit), midi_(midi) {
    recheck_ = new QTimer(this);
    recheck_->setSingleShot(true);
    recheck_->setInterval(kRecheckMs);
    connect(recheck_, &QTimer::timeout, this, &JoystickInput::applyReading);
    connect(&joystick_, &Joystick::ready, this, [this](bool open) {
        if (open) applyReading();
    });
    connect(&joystick_, &Joystick::changed, this, &JoystickInput::applyReading);
    // The joystick's thread sends a strike's note-on itself while the power
    // is ON; the rest of the strike (colour, recording) comes here with the reading.
    joystick_.setStrikeSender([this](int pad) {
        switch (midi_.sendFromDevice(strikeOf(pad))) {
            case MidiDrum::DeviceSend::Sent: return JoyStrikeSent::Yes;
            case MidiDrum::DeviceSend::Failed: return JoyStrikeSent::Failed;
            case MidiDrum::DeviceSend::Closed: break;
        }
        return JoyStrikeSent::No;
    });
}

JoystickInput::~JoystickInput() = default;

// SDL loads on the joystick's thread beside the window's first paint.
void JoystickInput::start() {
    QTimer::singleShot(0, &joystick_, [this] { joystick_.start(); });
}

void JoystickInput::updateStrikes() {
    for (int i = 0; i < kDrumPadCount; ++i) {
        const DrumStrike s = drumStrike(pads_[i], state_.drumVelocity);
        strikes_[i].store(midi::packBytes(static_cast<uint8_t>(s.status | s.channel), s.note, s.velocity),
                          std::memory_order_relaxed);
    }
}

void JoystickInput::applySoon() {
    QTimer::singleShot(0, this, [this] { applyReading(); });
}

void JoystickInput::applyReading() {
    recheck_->stop();
    if (!joystick_.isOpen()) return;
    const JoyReading reading = joystick_.readJoystick();
    // Strikes of this reading whose note-on the joystick's thread sent
    // already: they are shown and recorded here, not sent again.
    uint16_t sentByDevice = joystick_.takeSentStrikes();
    const bool deviceSendFailed = joystick_.takeSendFailed();
    if (!state_.powerOn) {
        // The switch is ON and the output still opening: what is held strikes once it is open.
        const JoyReading atRest{0, joystick_.joyRestX, joystick_.joyRestY};
        if (powerPending_ && reading != atRest) recheck_->start();
        return;
    }
    JoyPadView view;
    view.drumMouseHeld = state_.drumMouseHeld;
    for (int i = 0; i < kDrumPadCount; ++i) view.idle[i] = !padLit_[i];
    for (const JoyAction& a : joyPlay(reading, joystick_.joyRestX, joystick_.joyRestY, pads_, true, view)) {
        const uint16_t bit = uint16_t(1u << a.pad);
        if (a.strike && (sentByDevice & bit)) {
            sentByDevice &= uint16_t(~bit);
            emit padLit(a.pad, true);
            midi_.recordSent(strikeOf(a.pad));
        } else if (a.strike) {
            emit strike(a.pad);
        } else {
            emit padLit(a.pad, false);
        }
    }
    // A note-on the joystick's thread sent for an input this thread still
    // took as held (its release came while the power was OFF): it sounded,
    // so it is shown and recorded as a strike.
    for (int i = 0; i < kDrumPadCount; ++i) {
        if (!(sentByDevice & (1u << i))) continue;
        pads_[i].joyPressed = true;
        view.idle[i] = false;
        emit padLit(i, true);
        midi_.recordSent(strikeOf(i));
    }
    if (deviceSendFailed) midi_.showSendError();
    // A pad key or the mouse keeps a released input's pad struck: the pad
    // goes idle as soon as they let go, as it would at the next reading.
    if (joyReleaseHeldBack(reading, joystick_.joyRestX, joystick_.joyRestY, pads_, view)) recheck_->start();
}
