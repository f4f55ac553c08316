// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

// Real-time priority for the time-critical threads (the synthesizer's output,
// the joystick, MIDI input), for an ordinary desktop user too.
//
// A thread runs SCHED_FIFO when the process may set it itself (root, or an
// RLIMIT_RTPRIO high enough, as members of an "audio" group have); otherwise
// RealtimeKit (rtkit-daemon, on the system bus) grants it, as it does for the
// sound servers. When neither does, one line on standard error says so, once
// per process, and the threads run on as ordinary ones.
namespace realtime {

enum class Granted { Direct, RealtimeKit, Refused };

// Linux thread id of the calling thread.
pid_t currentThreadId() noexcept;

// Makes thread `tid` of this process run SCHED_FIFO at `priority`: directly
// (sched_setscheduler on the tid) when the process may, else through
// RealtimeKit (org.freedesktop.RealtimeKit1 on the system bus, object
// /org/freedesktop/RealtimeKit1, MakeThreadRealtime(t thread, u priority),
// with the priority brought down to its MaxRealtimePriority property and
// RLIMIT_RTTIME set no higher than its RTTimeUSecMax, as it requires).
// Blocks for the D-Bus round trip (bounded timeout): never call it on an audio path.
Granted makeThreadRealtime(pid_t tid, int priority);

// For a time-critical thread itself: tries the direct call at once and, when
// refused, hands the RealtimeKit request to a worker thread so that the
// caller never blocks on D-Bus. `who` names the thread ("the synthesizer's
// output", "the joystick", "MIDI input"); it must outlive the request (a
// string literal). A thread that already runs a real-time policy (JACK's
// process thread) keeps it.
void requestForCurrentThread(int priority, const char* who) noexcept;

}  // namespace realtime
