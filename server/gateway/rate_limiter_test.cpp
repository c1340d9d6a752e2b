#include "server/gateway/rate_limiter.h"

#include <gtest/gtest.h>

namespace quorvel::server {
namespace {

TEST(RateLimiter, AllowsTheLimitPerKeyWithinTheWindow)
{
    RateLimiter limiter(2, std::chrono::seconds(60));
    auto start = RateLimiter::Clock::time_point(std::chrono::hours(1));
    EXPECT_TRUE(limiter.allow("a", start));
    EXPECT_TRUE(limiter.allow("a", start + std::chrono::seconds(1)));
    EXPECT_FALSE(limiter.allow("a", start + std::chrono::seconds(2)));
    EXPECT_TRUE(limiter.allow("b", start + std::chrono::seconds(2))) << "keys are counted apart";
    EXPECT_FALSE(limiter.allow("a", start + std::chrono::seconds(59)));
    EXPECT_TRUE(limiter.allow("a", start + std::chrono::seconds(60))) << "the first event has left the window";
}

} // namespace
} // namespace quorvel::server
