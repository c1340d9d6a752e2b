/*
 * Feeds the limiter events at made-up times, so windows pass without sleeping, and judges it by
 * the answers of allow and by the number of keys activeKeys still counts. The thread test sends
 * its events at one fixed instant, which makes its totals exact. callerKey is checked apart, on a
 * table of addresses.
 */
#include "server/gateway/rate_limiter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace quorvel::server {
namespace {

TEST(RateLimiter, AllowsTheLimitPerKeyWithinTheWindow) {
  RateLimiter limiter(2, std::chrono::seconds(60));
  auto start = RateLimiter::Clock::time_point(std::chrono::hours(1));
  EXPECT_TRUE(limiter.allow("a", start));
  EXPECT_TRUE(limiter.allow("a", start + std::chrono::seconds(1)));
  EXPECT_FALSE(limiter.allow("a", start + std::chrono::seconds(2)));
  EXPECT_TRUE(limiter.allow("b", start + std::chrono::seconds(2))) << "keys are counted apart";
  // At 59 s the events of 0 s and 1 s still fill the limit of 2. At 60 s the first is exactly one
  // window old and counts no more. The refused events of 2 s and 59 s must not count either, or
  // the last call would be refused.
  EXPECT_FALSE(limiter.allow("a", start + std::chrono::seconds(59)));
  EXPECT_TRUE(limiter.allow("a", start + std::chrono::seconds(60))) << "the first event has left the window";
}

TEST(RateLimiter, ForgetsKeysThatWereQuietForAWholeWindow) {
  RateLimiter limiter(1, std::chrono::seconds(60));
  auto start = RateLimiter::Clock::time_point(std::chrono::hours(1));
  for (int caller = 0; caller < 1000; ++caller) limiter.allow("caller " + std::to_string(caller), start);
  EXPECT_EQ(limiter.activeKeys(), 1000u);
  // activeKeys is given no time, so it is this event, 61 s after the thousand others, that shows
  // the limiter they went quiet.
  EXPECT_TRUE(limiter.allow("late", start + std::chrono::seconds(61)));
  EXPECT_EQ(limiter.activeKeys(), 1u) << "only the caller still inside its window is kept";
  EXPECT_FALSE(limiter.allow("late", start + std::chrono::seconds(62)));
}

// Requests on every thread share a limiter: events of one key that come at once are each
// counted, and the sweep that one of them starts loses none of the others.
TEST(RateLimiter, EventsOfOneKeyFromManyThreadsAtOnceAreEachCounted) {
  RateLimiter limiter(1000, std::chrono::seconds(60));
  auto start = RateLimiter::Clock::time_point(std::chrono::hours(1));
  for (int caller = 0; caller < 500; ++caller) limiter.allow("quiet " + std::to_string(caller), start);
  // Past the window, so the first events of the threads also sweep the quiet keys away.
  const auto now = start + std::chrono::minutes(2);
  std::atomic<int> allowed = 0, othersAllowed = 0;
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 8; ++thread)
    threads.emplace_back([&, thread] {
      // The eight threads send 8 * 250 = 2000 events to the shared key, twice its limit. The
      // remainder by 50 gives each thread 50 keys of its own with 5 events apiece, far below the
      // limit.
      for (int event = 0; event < 250; ++event) {
        if (limiter.allow("shared", now)) ++allowed;
        if (limiter.allow("own " + std::to_string(thread) + " " + std::to_string(event % 50), now)) ++othersAllowed;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(allowed.load(), 1000) << "of 2000 events of one key, exactly the limit";
  EXPECT_EQ(othersAllowed.load(), 2000) << "keys of their own stay within their limit";
  EXPECT_EQ(limiter.activeKeys(), 1u + 8 * 50) << "the quiet keys went, and no active one";
}

TEST(RateLimiter, CallersAreKeyedByAddressAndIPv6ByItsNetwork) {
  const struct {
    std::string peer;
    std::string key;
  } cases[] = {
      {"127.0.0.2", "127.0.0.2"},
      {"::ffff:192.0.2.7", "192.0.2.7"},
      {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
      {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
      {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
      {"not an address", "not an address"},
  };
  for (const auto& entry : cases) EXPECT_EQ(callerKey(entry.peer), entry.key) << entry.peer;
}

}  // namespace
}  // namespace quorvel::server
