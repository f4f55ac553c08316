// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>

namespace MyRec {

using Nanoseconds = std::chrono::nanoseconds;

// A monotonic time source. The program reads the steady clock; tests move a
// clock of their own.
class MonotonicClock {
  public:
    virtual ~MonotonicClock() = default;
    virtual Nanoseconds now() const = 0;
};

class SteadyClock final : public MonotonicClock {
  public:
    Nanoseconds now() const override { return std::chrono::steady_clock::now().time_since_epoch(); }
};

// When the ticks of a periodic clock are due: tick n at anchor + n × period,
// so lateness never adds up. A period change counts from the last tick.
class TickSchedule {
  public:
    void start(Nanoseconds now, Nanoseconds period);
    // The next tick is due one new period after the last one (or now, if that
    // is already past); the ticks after it follow the new period.
    void setPeriod(Nanoseconds period, Nanoseconds now);
    Nanoseconds period() const { return period_; }
    Nanoseconds nextDue() const { return anchor_ + (ticks_ + 1) * period_; }
    // Takes the next tick if it is due by `now`.
    bool takeDue(Nanoseconds now);
    // Gives up the ticks missed before `now` when they lie more than `limit`
    // behind; the next tick is then due one period from now.
    bool skipIfBehind(Nanoseconds now, Nanoseconds limit);

  private:
    Nanoseconds lastDue() const { return anchor_ + ticks_ * period_; }
    Nanoseconds anchor_{0};
    Nanoseconds period_{std::chrono::milliseconds(100)};
    int64_t ticks_ = 0;  // ticks taken since the anchor
};

// A millisecond timer that keeps time: every tick is due at start + n ×
// interval on a monotonic clock. A late wake-up runs the ticks it missed
// (each one a `timeout`) instead of pushing every later tick back. Setting the
// interval of a running timer takes effect from the next tick.
class TickTimer : public QObject {
    Q_OBJECT
  public:
    explicit TickTimer(int intervalMs, QObject* parent = nullptr);

    void setClock(const MonotonicClock& clock);
    // Ticks missed by more than this are dropped rather than run in a burst
    // (after the machine slept, say). Zero keeps every tick.
    void setCatchUpLimit(Nanoseconds limit) { catchUpLimit_ = limit; }

    void setInterval(int ms);
    int interval() const { return intervalMs_; }
    void start();
    void stop();
    bool isActive() const { return active_; }
    void setEnabled(bool enabled) { enabled ? start() : stop(); }

    // Runs every tick that is due by the clock, then waits for the next one.
    // The internal timer calls it; a test that moves its own clock calls it too.
    void poll();

  signals:
    void timeout();

  private:
    void arm();

    // At most this many ticks, and this much time, per wake-up: the rest
    // follows on the next pass of the event loop, so clicks and keys (EXIT
    // among them) are handled in between however busy the ticks are.
    static constexpr int kMaxTicksPerWake = 1000;
    static constexpr std::chrono::milliseconds kMaxBusyPerWake{20};
    SteadyClock steady_;
    const MonotonicClock* clock_ = &steady_;
    QTimer wake_;
    TickSchedule schedule_;
    int intervalMs_;
    bool active_ = false;
    bool polling_ = false;
    Nanoseconds catchUpLimit_{0};
};

}  // namespace MyRec
