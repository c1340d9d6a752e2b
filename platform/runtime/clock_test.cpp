/*
 * Checks the clocks by scheduling work, letting time pass and looking at what ran. The manual
 * clock tests install their clock as the shared one and move it by hand, so nothing waits. The
 * system, pinned and running clock tests run the real main queue until their work has run. In each
 * test the work writes to locals it holds by reference.
 */
#include "platform/runtime/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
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

  // Time goes to 0.1, where nothing is due, then to 0.4, which passes both items at 0.2 but not
  // the one at 0.5. Items due at the same instant run in the order they were scheduled.
  clock->advance(0.1);
  EXPECT_TRUE(ran.empty());
  clock->advance(0.3);
  EXPECT_EQ(ran, (std::vector<std::string>{"fifth", "fifth again"}));
  clock->advance(1);
  EXPECT_EQ(ran.back(), "half");
  // The clock ends where the advances add up to, 1000 + 0.1 + 0.3 + 1, not at the due time of the
  // last work.
  EXPECT_EQ(clock->now(), Date{1001.4});
}

TEST(ManualClockTest, WorkSeesTheClockAtItsDueTime) {
  ScopedManualClock clock(Date{0});
  Date seen;
  // The clock stops at each due time on its way, so work due at 2 reads 2 although the advance
  // goes on to 10.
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
  // Cancelled work leaves the count at once, before the clock moves.
  EXPECT_EQ(clock->pendingCount(), 0u);
  clock->advance(5);
  EXPECT_EQ(runs, 0);
}

TEST(ManualClockTest, WorkScheduledByDueWorkRunsInTheSameAdvanceWhenDue) {
  ScopedManualClock clock;
  std::vector<double> times;
  Clock::shared().schedule(1, [&] {
    times.push_back(Clock::shared().now().secondsSinceReferenceDate);
    // Due at 1 + 1 = 2, counted from the instant the outer work ran and not from the end of the
    // advance at 3, so the same advance reaches it.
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
    // Without this the `run` below would not return, since it keeps waiting when no work is left.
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
  // Taken before scheduling, so the measured span covers the whole delay.
  const auto start = std::chrono::steady_clock::now();
  clock.schedule(0.05, [&] {
    ran = true;
    MainQueue::shared().stop();
  });
  MainQueue::shared().run();
  EXPECT_TRUE(ran);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_EQ(clock.now(), pinned);
}

TEST(RunningClockTest, RunsFromItsStartAndSkippingAheadRunsTheWorkDueByThen) {
  const Date start = Date::fromUnixSeconds(1741618740);
  RunningClock clock(start);
  // This clock moves between two readings, so the test checks ranges instead of equal instants.
  EXPECT_GE(clock.now() - start, 0);
  EXPECT_LT(clock.now() - start, 5);
  std::vector<std::string> ran;
  clock.schedule(60, [&] { ran.push_back("a minute on"); });
  ScheduledWork cancelled = clock.schedule(30, [&] { ran.push_back("cancelled"); });
  clock.schedule(3600, [&] { ran.push_back("an hour on"); });
  cancelled.cancel();

  // At 60 the cancelled work due at 30 would have run first, and the work due at 3600 is still
  // ahead, so one line is expected.
  clock.skipTo(start + 60);
  EXPECT_GE(clock.now() - start, 60);
  // Well before the minute would pass in real time.
  EXPECT_TRUE(MainQueue::shared().runUntil([&] { return !ran.empty(); }, 20));
  EXPECT_EQ(ran, (std::vector<std::string>{"a minute on"}));

  // An instant already passed leaves the clock where it is.
  clock.skipTo(start);
  EXPECT_GE(clock.now() - start, 60);
  EXPECT_LT(clock.now() - start, 120);
}

}  // namespace
}  // namespace quorvel
