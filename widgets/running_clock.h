#pragma once
// The system clock's time, moved to start from a given instant: what the widget board
// runs on when a test sets its start, so every run shows the same day while the
// widgets' entries still switch as time passes.
//
//   RunningClock clock(*settings.startsAt);
//   Clock::install(&clock);

#include <chrono>

#include "platform/runtime/clock.h"

namespace quorvel {

class RunningClock final : public Clock {
public:
  explicit RunningClock(Date start) : start(start) {}

  Date now() const override {
    return start + std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
  }
  ScheduledWork schedule(double delaySeconds, std::function<void()> work) override {
    return delays.schedule(delaySeconds, std::move(work));
  }

private:
  Date start;
  std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
  SystemClock delays;
};

}  // namespace quorvel
