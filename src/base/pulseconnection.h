// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct pa_threaded_mainloop;
struct pa_context;

// One connection to the sound server (PulseAudio, or PipeWire's pulse
// server) on a client-library loop of its own, named "Vemo Piano And Drum":
// the synthesizer's stream and the wave recorder's captures each hold one.
// The loop's thread runs the callbacks; the calls marked "locked" are made
// with lock() held (or from a callback, which holds it already).
class PulseConnection {
public:
    // Told of every change of the connection's state, on the loop's thread,
    // locked; the loop is signalled after it, for those waiting in waitReady().
    using StateFunction = void (*)(pa_context* context, void* data);

    PulseConnection() = default;
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Makes the loop and starts its thread; true when it runs already. False
    // with the reason in `why`.
    bool startLoop(QString* why = nullptr);
    // Locked: drops the connection there is, if any, and starts a new one on
    // its way. Where no server runs, `mayStartServer` lets the client library
    // start one, as a desktop session would. False when it failed at once.
    bool connect(bool mayStartServer, StateFunction changed = nullptr, void* data = nullptr, QString* why = nullptr);
    // Locked: waits for the connection on its way. True once it is ready,
    // false (with the reason in `why`) when it failed or there is none.
    bool waitReady(QString* why = nullptr);
    // Locked: true while the connection is ready or on its way.
    bool good() const;
    // Locked: the connection goes, its callback first; never from its own
    // callback.
    void drop();
    // Stops the loop's thread: no callback runs after this returns. The
    // connection stays until drop() or the end.
    void stopLoop();

    void lock();
    void unlock();
    pa_threaded_mainloop* loop() const { return loop_; }
    pa_context* context() const { return context_; }

private:
    static void changed(pa_context* context, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    bool running_ = false;
    StateFunction changed_ = nullptr;
    void* data_ = nullptr;
};
