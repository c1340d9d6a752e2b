#include "platform/runtime/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/runtime/main_queue.h"

namespace quorvel {
namespace {

TEST(ManualClockTest, RunsDueWorkInOrderOfTimeAndNotBefore) {
  ScopedManualClock clock(Date{1000});
  std::vector<std::string> ran;
  Clock::shared().schedule(0.5, [&] { ran.push_back("half"); });
  Clock::shared().schedule(0.2, [&] { ran.push_back("fifth"); });
  Clock::shared().schedule(0.2, [&] { ran.push_back("fifth again"); });

  clock->advance(0.1);
  EXPECT_TRUE(ran.empty());
  clock->advance(0.3);
  EXPECT_EQ(ran, (std::vector<std::string>{"fifth", "fifth again"}));
  clock->advance(1);
  EXPECT_EQ(ran.back(), "half");
  EXPECT_EQ(clock->now(), Date{1001.4});
}

TEST(ManualClockTest, WorkSeesTheClockAtItsDueTime) {
  ScopedManualClock clock(Date{0});
  Date seen;
  Clock::shared().schedule(2, [&] { seen = Clock::shared().now(); });
  clock->advance(10);
  EXPECT_EQ(seen, Date{2});
}

TEST(ManualClockTest, CancelledWorkNeverRuns) {
  ScopedManualClock clock;
  int runs = 0;
  ScheduledWork work = Clock::shared().schedule(1, [&] { ++runs; });
  EXPECT_TRUE(work.isPending());
  work.cancel();
  EXPECT_FALSE(work.isPending());
  EXPECT_EQ(clock->pendingCount(), 0u);
  clock->advance(5);
  EXPECT_EQ(runs, 0);
}

TEST(ManualClockTest, WorkScheduledByDueWorkRunsInTheSameAdvanceWhenDue) {
  ScopedManualClock clock;
  std::vector<double> times;
  Clock::shared().schedule(1, [&] {
    times.push_back(Clock::shared().now().secondsSinceReferenceDate);
    Clock::shared().schedule(1, [&] { times.push_back(Clock::shared().now().secondsSinceReferenceDate); });
  });
  clock->advance(3);
  EXPECT_EQ(times, (std::vector<double>{1, 2}));
}

TEST(SystemClockTest, ScheduledWorkRunsOnTheMainQueue) {
  bool ran = false;
  SystemClock clock;
  clock.schedule(0, [&] {
    ran = MainQueue::shared().isCurrentThread();
    MainQueue::shared().stop();
  });
  MainQueue::shared().run();
  EXPECT_TRUE(ran);
}

TEST(SystemClockTest, NowIsSecondsSince2001) {
  const double unixNow = static_cast<double>(std::time(nullptr));
  EXPECT_NEAR(SystemClock().now().unixSeconds(), unixNow, 5);
  EXPECT_GT(SystemClock().now().secondsSinceReferenceDate, 7e8);  // after 2023
}

TEST(PinnedClockTest, NowStaysWhileDelaysPassInRealTime) {
  const Date pinned = Date::fromUnixSeconds(1741604400);
  PinnedClock clock(pinned);
  bool ran = false;
  const auto start = std::chrono::steady_clock::now();
  clock.schedule(0.05, [&] {
    ran = true;
    MainQueue::shared().stop();
  });
  const double elapsedBefore = clock.elapsedSeconds();
  MainQueue::shared().run();
  EXPECT_TRUE(ran);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_EQ(clock.now(), pinned);
  // Elapsed time passes under the pinned instant, so a debounce still opens.
  EXPECT_GE(clock.elapsedSeconds() - elapsedBefore, 0.05);
}

TEST(ManualClockTest, ElapsedTimeMovesWithTheInstant) {
  ManualClock clock(Date::fromUnixSeconds(1741604400));
  const double start = clock.elapsedSeconds();
  clock.advance(1.5);
  EXPECT_DOUBLE_EQ(clock.elapsedSeconds() - start, 1.5);
  clock.setNow(clock.now() + 10);
  EXPECT_DOUBLE_EQ(clock.elapsedSeconds() - start, 11.5);
}

}  // namespace
}  // namespace quorvel
