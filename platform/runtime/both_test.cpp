/*
 * Checks on a manual clock that both runs its two awaitables side by side, and that a failure or a
 * cancellation leaves neither of them sleeping. Start times and delays are exact, so each result
 * can be pinned to the second at which it must appear.
 */
#include "platform/runtime/both.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/clock.h"
#include "platform/runtime/task.h"

namespace quorvel {
namespace {

template <class Result>
Awaitable<Result> after(double seconds, Result result) {
  co_await Clock::shared().sleep(seconds);
  co_return result;
}

Awaitable<int> failAfter(double seconds) {
  co_await Clock::shared().sleep(seconds);
  throw std::runtime_error("offline");
}

// Moves the result out to the test, since the tasks here are started with void work. The optional
// is held by reference and must outlive the task; it stays empty if the work throws.
template <class Result>
Awaitable<void> keep(Awaitable<Result> work, std::optional<Result>& result) {
  result.emplace(co_await std::move(work));
}

TEST(BothTest, RunsTheTwoAtOnceAndGivesBothResults) {
  ScopedManualClock clock;
  std::optional<std::pair<int, std::string>> result;
  (void)Task::start(keep(both(after(3, 7), after(1, std::string("plan"))), result));
  // At two seconds the string is ready but the number, due at three, is not, so there must be no
  // pair yet.
  clock->advance(2);
  EXPECT_FALSE(result);
  // Run one after the other they would take four seconds.
  clock->advance(1);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->first, 7);
  EXPECT_EQ(result->second, "plan");
}

TEST(BothTest, AFailureCancelsTheOtherAndIsThrown) {
  ScopedManualClock clock;
  std::optional<std::pair<int, int>> result;
  std::exception_ptr error;
  (void)Task::start(keep(both(failAfter(1), after(10, 2)), result),
                    [&](std::exception_ptr failure) { error = failure; });
  clock->advance(1);
  ASSERT_TRUE(error);
  // The ten-second sleep is cancelled by the failure; that secondary cancellation must not replace
  // the original error.
  EXPECT_FALSE(isCancellation(error));
  try {
    std::rethrow_exception(error);
  } catch (const std::runtime_error& thrown) {
    EXPECT_STREQ(thrown.what(), "offline");
  }
  EXPECT_FALSE(result);
  // The cancelled sleep has withdrawn its scheduled work, which would otherwise still be counted
  // here.
  EXPECT_EQ(clock->pendingCount(), 0u);

  // The same when the failing one is second.
  error = nullptr;
  (void)Task::start(keep(both(after(10, 2), failAfter(1)), result),
                    [&](std::exception_ptr failure) { error = failure; });
  clock->advance(1);
  ASSERT_TRUE(error);
  EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);
  EXPECT_FALSE(isCancellation(error));
}

TEST(BothTest, CancellingTheAwaitingTaskCancelsBoth) {
  ScopedManualClock clock;
  std::optional<std::pair<int, int>> result;
  std::exception_ptr error;
  const Task task =
      Task::start(keep(both(after(5, 1), after(6, 2)), result), [&](std::exception_ptr failure) { error = failure; });
  clock->advance(1);
  task.cancel();
  clock->advance(0);
  EXPECT_TRUE(task.isFinished());
  EXPECT_TRUE(isCancellation(error));
  EXPECT_EQ(clock->pendingCount(), 0u);
  // Moves past both due times, five and six seconds, to show that no late result arrives.
  clock->advance(10);
  EXPECT_FALSE(result);
}

}  // namespace
}  // namespace quorvel
