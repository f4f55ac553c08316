// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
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
    bool operator==(const JoyReading&) const = default;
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

// What one reading does to the pads, applied to each reading the joystick
// hands over: with the power off nothing happens (joyPressed included);
// otherwise pad 0 is active while Y < joyRestY, pad 1 while Y > joyRestY,
// pad 2 while X < joyRestX, pad 3 while X > joyRestX, pads 4 .. 15 while
// their button's bit is set. Every pad is visited, in pad order; the actions
// come in that order.
std::vector<JoyAction> joyPlay(const JoyReading& reading, int32_t joyRestX, int32_t joyRestY,
                               DrumPadTable& drumPads, bool powerOn, JoyPadView& view);

// True when a pad shows the struck colour although its input is inactive and
// a pad key or the mouse keeps it so: the release has to be tried again once
// they let go.
bool joyReleaseHeldBack(const JoyReading& reading, int32_t joyRestX, int32_t joyRestY,
                        const DrumPadTable& drumPads, const JoyPadView& view);

// What the joystick's thread made of a strike it sent itself.
enum class JoyStrikeSent : uint8_t {
    No,      // nothing went out (the power is OFF): the GUI thread strikes as before
    Yes,     // the note-on went out
    Failed,  // the port refused it
};

// Joystick 1 through SDL's joystick subsystem, read on a thread of its own:
// SDL is started there (no video, no display needed), the thread sleeps until
// the device has news (its event device, or the virtual joystick's changes)
// and hands every changed reading to the thread that owns this object, in
// the order they happened. Nothing of it runs on that thread but the hand-over.
class Joystick : public QObject {
    Q_OBJECT
public:
    explicit Joystick(QObject* parent = nullptr);
    ~Joystick() override;
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    // Looks for joystick 1 on the joystick's thread; `ready` tells the answer.
    // Looked for once: a joystick plugged in later is not seen.
    void start();

    // Before start: called on the joystick's thread for every strike (an
    // input of pad `pad` that becomes active), before the reading is handed
    // over, so that the note-on need not wait for the owner's thread. The
    // strike rules are those of joyPlay: a held input strikes once.
    void setStrikeSender(std::function<JoyStrikeSent(int pad)> send) { send_ = std::move(send); }

    // The pads whose note-on the joystick's thread sent for the latest
    // reading (bit n: pad n), and whether a send failed; taking them clears
    // them, so a reading applied again sends what it has to itself.
    uint16_t takeSentStrikes() { return std::exchange(sent_, uint16_t{0}); }
    bool takeSendFailed() { return std::exchange(sendFailed_, false); }

    // After `ready`: whether joystick 1 is open (false: no joystick, or SDL's
    // joystick subsystem did not start; the thread has ended then).
    bool isOpen() const { return open_; }
    bool isReady() const { return ready_; }

    // The latest reading handed over. A joystick that is not open or has been
    // unplugged reads as the rest position with no button down.
    JoyReading readJoystick() const { return latest_; }

    // Read once, when joystick 1 was opened: the position of the stick then.
    int32_t joyRestX = 0;
    int32_t joyRestY = 0;

signals:
    // Start-up's answer, once.
    void ready(bool open);
    // A new reading (readJoystick), one signal per change.
    void changed();

private:
    struct Worker;
    void deliver(const JoyReading& r, uint16_t sent, bool failed);
    std::function<JoyStrikeSent(int pad)> send_;
    std::unique_ptr<Worker> worker_;
    JoyReading latest_;
    uint16_t sent_ = 0;
    bool sendFailed_ = false;
    bool open_ = false;
    bool ready_ = false;
};

// SDL's virtual joystick (2 axes, 16 buttons): a device that tests and
// benchmarks plug in and move. SDL's joystick subsystem is started on the
// calling thread for as long as the object lives. A Joystick started while
// it is attached finds it as joystick 1 (when no real one comes first).
class VirtualJoystick {
public:
    VirtualJoystick() = default;
    ~VirtualJoystick();
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    bool attach();
    // Axis 0 is X, axis 1 is Y; buttons count from 1. A reader sees the change
    // at once.
    bool setAxis(int axis, int16_t value);
    bool setButton(int button, bool down);
    // Unplugs it, as a cable pulled out.
    void detach();
    bool isAttached() const { return attached_; }

private:
    bool sdlUp_ = false;
    bool attached_ = false;
    int32_t instance_ = -1;
    _SDL_Joystick* handle_ = nullptr;
};
