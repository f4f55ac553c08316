// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/tickclock.h"

#include <algorithm>

namespace MyRec {

using std::chrono::milliseconds;

void TickSchedule::start(Nanoseconds now, Nanoseconds period) {
    anchor_ = now;
    period_ = period;
    ticks_ = 0;
}

void TickSchedule::setPeriod(Nanoseconds period, Nanoseconds now) {
    anchor_ = std::max(lastDue(), now - period);
    period_ = period;
    ticks_ = 0;
}

bool TickSchedule::takeDue(Nanoseconds now) {
    if (now < nextDue()) return false;
    ++ticks_;
    return true;
}

bool TickSchedule::skipIfBehind(Nanoseconds now, Nanoseconds limit) {
    if (now - nextDue() <= limit) return false;
    anchor_ = now;
    ticks_ = 0;
    return true;
}

TickTimer::TickTimer(int intervalMs, QObject* parent)
    : QObject(parent), intervalMs_(std::max(1, intervalMs)) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, &TickTimer::poll);
}

void TickTimer::setClock(const MonotonicClock& clock) {
    clock_ = &clock;
}

void TickTimer::setInterval(int ms) {
    intervalMs_ = std::max(1, ms);
    if (!active_) return;
    schedule_.setPeriod(milliseconds(intervalMs_), clock_->now());
    if (!polling_) arm();
}

void TickTimer::start() {
    active_ = true;
    schedule_.start(clock_->now(), milliseconds(intervalMs_));
    if (!polling_) arm();
}

void TickTimer::stop() {
    active_ = false;
    wake_.stop();
}

void TickTimer::poll() {
    // A handler that waits in a message box lets the event loop call back in;
    // the outer pass catches up on the ticks once the box closes.
    if (polling_ || !active_) return;
    polling_ = true;
    if (catchUpLimit_.count() > 0) schedule_.skipIfBehind(clock_->now(), catchUpLimit_);
    const auto busyUntil = std::chrono::steady_clock::now() + kMaxBusyPerWake;
    for (int n = 0; n < kMaxTicksPerWake && active_ && schedule_.takeDue(clock_->now()); ++n) {
        emit timeout();
        if (std::chrono::steady_clock::now() >= busyUntil) break;
    }
    polling_ = false;
    if (active_) arm();
}

void TickTimer::arm() {
    const Nanoseconds wait = schedule_.nextDue() - clock_->now();
    // Whole milliseconds, rounded up: a precise timer never wakes early, so
    // the tick is due when it wakes.
    const auto ms = std::max<int64_t>(0, (wait.count() + 999'999) / 1'000'000);
    wake_.start(static_cast<int>(std::min<int64_t>(ms, 1'000'000)));
}

}  // namespace MyRec
