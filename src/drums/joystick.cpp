// SPDX-License-Identifier: GPL-3.0-or-later
#include "drums/joystick.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <thread>

#include "base/realtime.h"
#include "base/sdlusers.h"

namespace {

constexpr int kVirtualAxes = 2;
constexpr int kVirtualButtons = 16;
constexpr int kButtonBits = 32;  // the buttons word holds buttons 1 .. 32
// Where the device offers nothing to wait on, the thread looks this often.
constexpr int kFallbackPollMs = 1;

bool anyPadKeyHeld(const DrumPadTable& drumPads) {
    return std::any_of(drumPads.begin(), drumPads.end(), [](const DrumPad& p) { return p.pressed; });
}

using PadMasks = std::array<int32_t, kDrumPadCount>;

std::array<bool, kDrumPadCount> activeInputs(const JoyReading& reading, int32_t joyRestX, int32_t joyRestY,
                                             const PadMasks& masks) {
    std::array<bool, kDrumPadCount> on{};
    on[0] = reading.y < joyRestY;
    on[1] = reading.y > joyRestY;
    on[2] = reading.x < joyRestX;
    on[3] = reading.x > joyRestX;
    for (int i = 4; i < kDrumPadCount; ++i) on[i] = (reading.buttons & masks[i]) != 0;
    return on;
}

std::array<bool, kDrumPadCount> activeInputs(const JoyReading& reading, int32_t joyRestX, int32_t joyRestY,
                                             const DrumPadTable& drumPads) {
    PadMasks masks{};
    for (int i = 0; i < kDrumPadCount; ++i) masks[i] = drumPads[i].joyButtonMask;
    return activeInputs(reading, joyRestX, joyRestY, masks);
}

// Pads 4 .. 15 answer to buttons 1 .. 12.
PadMasks padMasks() {
    PadMasks masks{};
    for (int i = 4; i < kDrumPadCount; ++i) masks[i] = joyButtonMask(i - 3);
    return masks;
}

// A strike should not wait behind busy programs for a core: the thread asks
// for a modest real-time priority, as the synthesizer's output does (through
// RealtimeKit for an ordinary user, without waiting for its answer), and
// runs as before when that is refused.
void askForRealTime() { realtime::requestForCurrentThread(10, "the joystick"); }

// The virtual joystick has no device file to wait on: its changes wake the
// readers through an event counter each.
struct VirtualWake {
    std::mutex mutex;
    std::vector<int> readers;

    static VirtualWake& get() {
        static VirtualWake w;
        return w;
    }
    void add(int fd) {
        std::lock_guard lock(mutex);
        readers.push_back(fd);
    }
    void remove(int fd) {
        std::lock_guard lock(mutex);
        readers.erase(std::remove(readers.begin(), readers.end(), fd), readers.end());
    }
    void notify() {
        std::lock_guard lock(mutex);
        const uint64_t one = 1;
        for (int fd : readers) {
            [[maybe_unused]] const ssize_t n = write(fd, &one, sizeof one);
        }
    }
};

void drain(int fd) {
    char buf[512];
    while (read(fd, buf, sizeof buf) > 0) {
    }
}

JoyReading readState(SDL_Joystick* joystick) {
    JoyReading r;
    const int axes = SDL_JoystickNumAxes(joystick);
    if (axes > 0) r.x = SDL_JoystickGetAxis(joystick, 0);
    if (axes > 1) r.y = SDL_JoystickGetAxis(joystick, 1);
    const int buttons = std::min(SDL_JoystickNumButtons(joystick), kButtonBits);
    uint32_t word = 0;
    for (int b = 0; b < buttons; ++b) {
        if (SDL_JoystickGetButton(joystick, b)) word |= uint32_t{1} << b;
    }
    r.buttons = static_cast<int32_t>(word);
    return r;
}

}  // namespace

std::optional<JoyAction> joyPlay(bool bJoyOn, int Index, DrumPadTable& drumPads, JoyPadView& view) {
    if (Index < 0 || Index >= kDrumPadCount) return std::nullopt;
    DrumPad& pad = drumPads[Index];
    if (bJoyOn) {
        if (pad.joyPressed) return std::nullopt;  // still held since the last reading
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
    const auto on = activeInputs(reading, joyRestX, joyRestY, drumPads);
    for (int i = 0; i < kDrumPadCount; ++i) {
        if (auto a = joyPlay(on[i], i, drumPads, view)) actions.push_back(*a);
    }
    return actions;
}

bool joyReleaseHeldBack(const JoyReading& reading, int32_t joyRestX, int32_t joyRestY,
                        const DrumPadTable& drumPads, const JoyPadView& view) {
    if (!anyPadKeyHeld(drumPads) && !view.drumMouseHeld) return false;
    const auto on = activeInputs(reading, joyRestX, joyRestY, drumPads);
    for (int i = 0; i < kDrumPadCount; ++i) {
        if (!on[i] && !view.idle[i]) return true;
    }
    return false;
}

// ---- the joystick's thread ---------------------------------------------------

struct Joystick::Worker {
    Worker(Joystick* owner, std::function<JoyStrikeSent(int)> send)
        : owner_(owner), send_(std::move(send)), stop_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        thread_ = std::thread([this] { run(); });
    }
    ~Worker() {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(stop_, &one, sizeof one);
        thread_.join();
        close(stop_);
    }

    void run();
    // Sends the strikes of a new reading (joyPlay's rules: an input that
    // becomes active strikes once), then hands the reading to the owner's
    // thread with what was sent.
    void post(const JoyReading& r, const JoyReading& rest) {
        const auto on = activeInputs(r, rest.x, rest.y, masks_);
        uint16_t sent = 0;
        bool failed = false;
        for (int i = 0; i < kDrumPadCount; ++i) {
            if (on[i] && !active_[i] && send_) {
                const JoyStrikeSent result = send_(i);
                if (result == JoyStrikeSent::Yes) sent |= uint16_t(1u << i);
                if (result == JoyStrikeSent::Failed) failed = true;
            }
            active_[i] = on[i];
        }
        Joystick* owner = owner_;
        QMetaObject::invokeMethod(
            owner, [owner, r, sent, failed] { owner->deliver(r, sent, failed); }, Qt::QueuedConnection);
    }
    void postReady(bool open, const JoyReading& rest) {
        Joystick* owner = owner_;
        QMetaObject::invokeMethod(
            owner,
            [owner, open, rest] {
                owner->open_ = open;
                owner->ready_ = true;
                if (open) {
                    owner->joyRestX = rest.x;
                    owner->joyRestY = rest.y;
                    owner->latest_ = rest;
                }
                emit owner->ready(open);
            },
            Qt::QueuedConnection);
    }

    Joystick* owner_;
    std::function<JoyStrikeSent(int)> send_;
    const PadMasks masks_ = padMasks();
    std::array<bool, kDrumPadCount> active_{};  // the inputs active in the latest reading
    int stop_;
    std::thread thread_;
};

void Joystick::Worker::run() {
    // What SDL keeps for this thread (its error text) goes with the thread,
    // last of all: SDL frees it only for threads it made itself.
    struct ThreadEnd {
        ~ThreadEnd() { SDL_TLSCleanup(); }
    } threadEnd;
    // The program's own event loop handles signals; the window need not have
    // the focus for the pads to sound.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!sdlusers::start(SDL_INIT_JOYSTICK)) {
        postReady(false, {});
        return;
    }
    const bool isVirtual = SDL_NumJoysticks() > 0 && SDL_JoystickIsVirtual(0);
    SDL_Joystick* joystick = SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : nullptr;
    if (!joystick) {
        sdlusers::stop(SDL_INIT_JOYSTICK);
        postReady(false, {});
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickEventState(SDL_ENABLE);

    // What to sleep on: a file of the device's own (the kernel wakes every
    // reader of an event device), or the virtual joystick's counter.
    int device = -1;
    if (isVirtual) {
        device = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        VirtualWake::get().add(device);
    } else if (const char* path = SDL_JoystickPath(joystick)) {
        device = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }

    // The state after this pump is the rest position; what changes later
    // comes as events.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    JoyReading now = readState(joystick);
    const JoyReading rest = now;
    // Buttons held at start strike on the owner's thread once the power is
    // ON, as any input held while the power comes ON.
    active_ = activeInputs(rest, rest.x, rest.y, masks_);
    postReady(true, rest);
    askForRealTime();
    bool attached = true;

    while (true) {
        pollfd fds[2] = {{stop_, POLLIN, 0}, {device, POLLIN, 0}};
        const int count = device >= 0 ? 2 : 1;
        const int timeout = device >= 0 || !attached ? -1 : kFallbackPollMs;
        if (poll(fds, count, timeout) < 0 && errno != EINTR) break;
        if (fds[0].revents) break;
        if (count == 2 && fds[1].revents) {
            drain(device);
            if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
                // Unplugged: SDL sees it at this pump; nothing more to wait for.
                if (isVirtual) VirtualWake::get().remove(device);
                close(device);
                device = -1;
            }
        }
        SDL_PumpEvents();
        SDL_Event ev;
        while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            JoyReading next = now;
            switch (ev.type) {
                case SDL_JOYAXISMOTION:
                    if (ev.jaxis.which != id) continue;
                    if (ev.jaxis.axis == 0) next.x = ev.jaxis.value;
                    if (ev.jaxis.axis == 1) next.y = ev.jaxis.value;
                    break;
                case SDL_JOYBUTTONDOWN:
                case SDL_JOYBUTTONUP:
                    if (ev.jbutton.which != id || ev.jbutton.button >= kButtonBits) continue;
                    if (ev.jbutton.state == SDL_PRESSED) {
                        next.buttons = static_cast<int32_t>(static_cast<uint32_t>(next.buttons) |
                                                            (uint32_t{1} << ev.jbutton.button));
                    } else {
                        next.buttons = static_cast<int32_t>(static_cast<uint32_t>(next.buttons) &
                                                            ~(uint32_t{1} << ev.jbutton.button));
                    }
                    break;
                case SDL_JOYDEVICEREMOVED:
                    if (ev.jdevice.which != id) continue;
                    next = JoyReading{0, rest.x, rest.y};
                    attached = false;
                    break;
                default:
                    continue;
            }
            if (next != now) {
                now = next;
                post(now, rest);
            }
        }
        if (attached && !SDL_JoystickGetAttached(joystick)) {
            attached = false;
            if (now != JoyReading{0, rest.x, rest.y}) {
                now = JoyReading{0, rest.x, rest.y};
                post(now, rest);
            }
        }
        if (!attached && device >= 0) {
            if (isVirtual) VirtualWake::get().remove(device);
            close(device);
            device = -1;
        }
    }
    if (device >= 0) {
        if (isVirtual) VirtualWake::get().remove(device);
        close(device);
    }
    SDL_JoystickClose(joystick);
    sdlusers::stop(SDL_INIT_JOYSTICK);
}

Joystick::Joystick(QObject* parent) : QObject(parent) {}

Joystick::~Joystick() { worker_.reset(); }

void Joystick::start() {
    if (!worker_) worker_ = std::make_unique<Worker>(this, send_);
}

void Joystick::deliver(const JoyReading& r, uint16_t sent, bool failed) {
    latest_ = r;
    sent_ = sent;
    sendFailed_ = failed;
    emit changed();
}

// ---- SDL's virtual joystick ----------------------------------------------------

VirtualJoystick::~VirtualJoystick() {
    detach();
    if (handle_) SDL_JoystickClose(handle_);
    if (sdlUp_) sdlusers::stop(SDL_INIT_JOYSTICK);
}

bool VirtualJoystick::attach() {
    if (attached_) return true;
    if (!sdlUp_) {
        if (!sdlusers::start(SDL_INIT_JOYSTICK)) return false;
        sdlUp_ = true;
    }
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kVirtualAxes, kVirtualButtons, 0);
    if (device < 0) return false;
    if (handle_) SDL_JoystickClose(handle_);
    handle_ = SDL_JoystickOpen(device);
    if (!handle_) return false;
    instance_ = SDL_JoystickInstanceID(handle_);
    attached_ = true;
    return true;
}

bool VirtualJoystick::setAxis(int axis, int16_t value) {
    if (!attached_ || SDL_JoystickSetVirtualAxis(handle_, axis, value) != 0) return false;
    VirtualWake::get().notify();
    return true;
}

bool VirtualJoystick::setButton(int button, bool down) {
    if (!attached_ || SDL_JoystickSetVirtualButton(handle_, button - 1, down ? SDL_PRESSED : SDL_RELEASED) != 0) {
        return false;
    }
    VirtualWake::get().notify();
    return true;
}

void VirtualJoystick::detach() {
    if (!attached_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickIsVirtual(i) && SDL_JoystickGetDeviceInstanceID(i) == instance_) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    attached_ = false;
    VirtualWake::get().notify();
}
