// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "drums/drumpads.h"

struct _SDL_Joystick;

// A joystick or game pad plays the drum pads: the stick's four directions
// pads 0 to 3, buttons 1 to 12 pads 4 to 15.

// One reading of joystick 1, as SDL reports it (axes -32768 .. 32767).
struct JoyReading {
    int32_t buttons = 0;  // bit n - 1 set while button n is down
    int32_t x = 0;
    int32_t y = 0;
};

// What a poll does to one pad.
struct JoyAction {
    int pad = 0;
    bool strike = false;  // true: struck colour and note-on; false: idle colour, nothing sent
};

// What a release needs to know of the pads beyond the table. The caller
// fills it from the window before a poll; joyPlay keeps `idle` in step with
// the actions it returns.
struct JoyPadView {
    JoyPadView() { idle.fill(true); }
    bool drumMouseHeld = false;                // the left button holds a pad down
    std::array<bool, kDrumPadCount> idle{};    // the pad shows the idle colour
};

// One input's state applied to pad `Index` (0 .. 15). Active: strikes the pad
// unless its input was already active (a held input strikes once). Inactive:
// clears joyPressed; a pad that is not idle gets the idle colour back unless a
// pad key is held (`pressed` of any pad) or the mouse holds a pad.
std::optional<JoyAction> joyPlay(bool bJoyOn, int Index, DrumPadTable& drumPads, JoyPadView& view);

// The poll for one reading, as tmrJoy_Timer does it after readJoystick: with
// the power off nothing happens (joyPressed included); otherwise pad 0 is
// active while Y < joyRestY, pad 1 while Y > joyRestY, pad 2 while
// X < joyRestX, pad 3 while X > joyRestX, pads 4 .. 15 while their button's
// bit is set. Every pad is visited, in pad order; the actions come in that
// order.
std::vector<JoyAction> joyPlay(const JoyReading& reading, int32_t joyRestX, int32_t joyRestY,
                               DrumPadTable& drumPads, bool powerOn, JoyPadView& view);

// Joystick 1 through SDL's joystick subsystem (no video, no display needed).
// The main window owns one; SDL's joystick subsystem is started by
// initJoystick and stopped when the object goes.
class Joystick {
public:
    enum class Source {
        System,   // the first joystick SDL finds
        Virtual,  // SDL's virtual joystick (2 axes, 16 buttons), attached by initJoystick
    };

    explicit Joystick(Source source = Source::System);
    ~Joystick();
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    // Starts SDL's joystick subsystem and opens joystick 1. True when a
    // joystick is there to play; false (and SDL released) when the subsystem
    // does not start or no joystick is attached. Looked for once: a joystick
    // plugged in later is not seen.
    bool initJoystick();

    // Joystick 1's buttons word, X and Y. A joystick that is not open or has
    // been unplugged reads as the rest position with no button down.
    JoyReading readJoystick();

    // Start-up: one reading's X and Y become joyRestX and joyRestY.
    void readRestPosition();

    int32_t joyRestX = 0;
    int32_t joyRestY = 0;

    bool isOpen() const { return joystick_ != nullptr; }

    // Moves the virtual joystick (Source::Virtual, after initJoystick): axis 0
    // is X, axis 1 is Y; buttons count from 1. The next readJoystick sees it.
    bool setVirtualAxis(int axis, int16_t value);
    bool setVirtualButton(int button, bool down);
    // Unplugs the virtual joystick, as a cable pulled out.
    void detachVirtual();

private:
    void release();

    Source source_;
    bool sdlUp_ = false;
    bool virtualAttached_ = false;
    _SDL_Joystick* joystick_ = nullptr;
};
