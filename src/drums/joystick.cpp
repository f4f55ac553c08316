// SPDX-License-Identifier: GPL-3.0-or-later
#include "drums/joystick.h"

#include <SDL.h>

#include <algorithm>

namespace {

constexpr int kVirtualAxes = 2;
constexpr int kVirtualButtons = 16;
constexpr int kButtonBits = 32;  // the buttons word holds buttons 1 .. 32

bool anyPadKeyHeld(const DrumPadTable& drumPads) {
    return std::any_of(drumPads.begin(), drumPads.end(), [](const DrumPad& p) { return p.pressed; });
}

}  // namespace

std::optional<JoyAction> joyPlay(bool bJoyOn, int Index, DrumPadTable& drumPads, JoyPadView& view) {
    if (Index < 0 || Index >= kDrumPadCount) return std::nullopt;
    DrumPad& pad = drumPads[Index];
    if (bJoyOn) {
        if (pad.joyPressed) return std::nullopt;  // still held since the last tick
        pad.joyPressed = true;
        view.idle[Index] = false;
        return JoyAction{Index, true};
    }
    pad.joyPressed = false;
    if (view.idle[Index]) return std::nullopt;
    if (anyPadKeyHeld(drumPads)) return std::nullopt;  // the pad keeps its colour while a key is down
    if (view.drumMouseHeld) return std::nullopt;
    view.idle[Index] = true;
    return JoyAction{Index, false};
}

std::vector<JoyAction> joyPlay(const JoyReading& reading, int32_t joyRestX, int32_t joyRestY,
                               DrumPadTable& drumPads, bool powerOn, JoyPadView& view) {
    std::vector<JoyAction> actions;
    if (!powerOn) return actions;
    const bool active[4] = {reading.y < joyRestY, reading.y > joyRestY, reading.x < joyRestX,
                            reading.x > joyRestX};
    for (int i = 0; i < kDrumPadCount; ++i) {
        const bool on = i < 4 ? active[i] : (reading.buttons & drumPads[i].joyButtonMask) != 0;
        if (auto a = joyPlay(on, i, drumPads, view)) actions.push_back(*a);
    }
    return actions;
}

Joystick::Joystick(Source source) : source_(source) {}

Joystick::~Joystick() { release(); }

bool Joystick::initJoystick() {
    if (joystick_) return true;
    // The program's own event loop handles signals; SDL's queue is never read,
    // so joystick events are not queued at all (readings come from the state).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    sdlUp_ = true;
    SDL_JoystickEventState(SDL_IGNORE);

    int device = 0;
    if (source_ == Source::Virtual) {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kVirtualAxes, kVirtualButtons, 0);
        if (device < 0) {
            release();
            return false;
        }
        virtualAttached_ = true;
    }
    if (SDL_NumJoysticks() <= device) {
        release();
        return false;
    }
    joystick_ = SDL_JoystickOpen(device);
    if (!joystick_) {
        release();
        return false;
    }
    return true;
}

JoyReading Joystick::readJoystick() {
    JoyReading r{0, joyRestX, joyRestY};
    if (!joystick_) return r;
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(joystick_)) return r;
    const int axes = SDL_JoystickNumAxes(joystick_);
    if (axes > 0) r.x = SDL_JoystickGetAxis(joystick_, 0);
    if (axes > 1) r.y = SDL_JoystickGetAxis(joystick_, 1);
    const int buttons = std::min(SDL_JoystickNumButtons(joystick_), kButtonBits);
    uint32_t word = 0;
    for (int b = 0; b < buttons; ++b) {
        if (SDL_JoystickGetButton(joystick_, b)) word |= uint32_t{1} << b;
    }
    r.buttons = static_cast<int32_t>(word);
    return r;
}

void Joystick::readRestPosition() {
    const JoyReading r = readJoystick();
    joyRestX = r.x;
    joyRestY = r.y;
}

bool Joystick::setVirtualAxis(int axis, int16_t value) {
    return joystick_ && virtualAttached_ && SDL_JoystickSetVirtualAxis(joystick_, axis, value) == 0;
}

bool Joystick::setVirtualButton(int button, bool down) {
    return joystick_ && virtualAttached_ &&
           SDL_JoystickSetVirtualButton(joystick_, button - 1, down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

void Joystick::detachVirtual() {
    if (!virtualAttached_) return;
    const SDL_JoystickID id = joystick_ ? SDL_JoystickInstanceID(joystick_) : -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickIsVirtual(i) && (id < 0 || SDL_JoystickGetDeviceInstanceID(i) == id)) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    virtualAttached_ = false;
}

void Joystick::release() {
    detachVirtual();
    if (joystick_) {
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
    }
    if (sdlUp_) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        sdlUp_ = false;
    }
}
