// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

#include "recorder/tickclock.h"

// A clock the test moves by hand.
class ManualClock final : public MyRec::MonotonicClock {
  public:
    MyRec::Nanoseconds now() const override { return now_; }
    void advance(std::chrono::nanoseconds by) { now_ += by; }
    void set(std::chrono::nanoseconds at) { now_ = at; }

  private:
    MyRec::Nanoseconds now_{std::chrono::seconds(1000)};
};
