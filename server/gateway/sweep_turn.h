#pragma once
// Whose turn it is to sweep state that requests on every thread share and that is swept
// once per period: of the callers that find the period over at once, exactly one is told to.
//
//   if (sweeps.due(now)) answers.forEach([&](auto& shard) { std::erase_if(shard, old); });

#include <atomic>
#include <chrono>

namespace quorvel::server {

class SweepTurn {
public:
  using Clock = std::chrono::steady_clock;

  explicit SweepTurn(Clock::duration period) : period(period) {}

  bool due(Clock::time_point now) {
    Clock::rep last = lastSweep.load(std::memory_order_relaxed);
    if (now - Clock::time_point(Clock::duration(last)) < period) return false;
    return lastSweep.compare_exchange_strong(last, now.time_since_epoch().count(), std::memory_order_relaxed);
  }

private:
  Clock::duration period;
  std::atomic<Clock::rep> lastSweep = 0;
};

}  // namespace quorvel::server
