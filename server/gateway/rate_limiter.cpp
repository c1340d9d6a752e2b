#include "server/gateway/rate_limiter.h"

namespace quorvel::server {

bool RateLimiter::allow(const std::string& key, Clock::time_point now)
{
    auto& times = events[key];
    while (!times.empty() && times.front() <= now - window)
        times.pop_front();
    if (times.size() >= limit)
        return false;
    times.push_back(now);
    return true;
}

} // namespace quorvel::server
