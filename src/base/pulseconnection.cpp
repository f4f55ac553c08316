// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/pulseconnection.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/thread-mainloop.h>

// Wraps one client-library threaded loop and at most one context on it. startLoop() comes first;
// then, with lock() held, connect() and waitReady() follow. The static state callback passes each
// change to the stored function and signals the loop, which wakes waitReady(). Teardown stops the
// thread before drop(), so no callback can run while the context goes, and only then frees the
// loop.
PulseConnection::~PulseConnection() {
    stopLoop();
    // The loop's thread has ended: nothing runs the callbacks any more.
    drop();
    if (loop_) pa_threaded_mainloop_free(loop_);
}

// The loop is made once and kept, so a startLoop() after stopLoop() starts the same loop again.
// The reason given depends on whether the loop could be made at all.
bool PulseConnection::startLoop(QString* why) {
    if (running_) return true;
    if (!loop_) loop_ = pa_threaded_mainloop_new();
    if (!loop_ || pa_threaded_mainloop_start(loop_) < 0) {
        if (why) *why = loop_ ? QStringLiteral("the client library's thread could not start") : QStringLiteral("out of memory");
        return false;
    }
    running_ = true;
    return true;
}

void PulseConnection::stopLoop() {
    if (!running_) return;
    pa_threaded_mainloop_stop(loop_);
    running_ = false;
}

void PulseConnection::lock() { pa_threaded_mainloop_lock(loop_); }

void PulseConnection::unlock() { pa_threaded_mainloop_unlock(loop_); }

// `self` is the `this` given to pa_context_set_state_callback in connect(). The signal with 0
// wakes every waiter without waiting for an accept.
void PulseConnection::changed(pa_context* context, void* self) {
    auto* c = static_cast<PulseConnection*>(self);
    if (c->changed_) c->changed_(context, c->data_);
    pa_threaded_mainloop_signal(c->loop_, 0);
}

bool PulseConnection::connect(bool mayStartServer, StateFunction changed, void* data, QString* why) {
    // Dropping first clears the old context's callback before `changed_` and `data_` are replaced.
    drop();
    changed_ = changed;
    data_ = data;
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Vemo Piano And Drum");
    if (!context_) {
        if (why) *why = QStringLiteral("out of memory");
        return false;
    }
    pa_context_set_state_callback(context_, &PulseConnection::changed, this);
    if (pa_context_connect(context_, nullptr, mayStartServer ? PA_CONTEXT_NOFLAGS : PA_CONTEXT_NOAUTOSPAWN,
                           nullptr) < 0) {
        if (why) *why = QString::fromLocal8Bit(pa_strerror(pa_context_errno(context_)));
        return false;
    }
    return true;
}

bool PulseConnection::waitReady(QString* why) {
    if (!context_) {
        if (why) *why = QStringLiteral("not connected");
        return false;
    }
    // The wait releases the loop's lock while it sleeps and takes it back on each signal from
    // changed(), so the state is read again under the lock.
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY) return true;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            if (why) *why = QString::fromLocal8Bit(pa_strerror(pa_context_errno(context_)));
            return false;
        }
        pa_threaded_mainloop_wait(loop_);
    }
}

bool PulseConnection::good() const { return context_ && PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)); }

void PulseConnection::drop() {
    if (!context_) return;
    // The callback is removed before disconnecting, so the disconnect's own state changes reach
    // neither `changed_` nor the signal.
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}
