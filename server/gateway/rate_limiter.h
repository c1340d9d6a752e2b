#pragma once
// Allows at most `limit` events per key within a sliding window; the caller
// passes the time, so the limiter holds no clock of its own. Keys that have
// been quiet for a whole window are forgotten, so many callers cost memory
// only while they are active. Requests on every thread share one limiter:
// each key is counted under its shard's lock, so two events of one key at
// once are both counted.

#include "server/gateway/sharded.h"
#include "server/gateway/sweep_turn.h"

#include <chrono>
#include <deque>
#include <string>
#include <unordered_map>

namespace quorvel::server {

class RateLimiter {
public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(size_t limit, Clock::duration window) : limit(limit), window(window), sweeps(window) {}

  // Counts the event and says whether it is within the limit.
  bool allow(const std::string& key, Clock::time_point now);

  // Keys that still hold events in their window.
  size_t activeKeys();

private:
  using Events = std::unordered_map<std::string, std::deque<Clock::time_point>>;
  void forgetQuietKeys(Clock::time_point now);

  size_t limit;
  Clock::duration window;
  Sharded<Events> events;
  SweepTurn sweeps;
};

// The key of a caller by its peer address: an IPv4 address as it is (also when
// written as an IPv4-mapped IPv6 one), an IPv6 address by its /64 network,
// which one subscriber usually holds whole. Text that is no address stays as it is.
std::string callerKey(const std::string& peerAddress);

}  // namespace quorvel::server
