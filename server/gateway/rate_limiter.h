#pragma once
// Allows at most `limit` events per key within a sliding window; the caller
// passes the time, so the limiter holds no clock of its own.

#include <chrono>
#include <deque>
#include <string>
#include <unordered_map>

namespace quorvel::server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(size_t limit, Clock::duration window) : limit(limit), window(window) {}

    // Counts the event and says whether it is within the limit.
    bool allow(const std::string& key, Clock::time_point now);

private:
    size_t limit;
    Clock::duration window;
    std::unordered_map<std::string, std::deque<Clock::time_point>> events;
};

} // namespace quorvel::server
