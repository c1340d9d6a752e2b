/*
 * Checks a task's life from start to completion, along with handle identity and the test that
 * tells cancellations from other errors. Most cases start work that sleeps on a manual clock, step
 * the time, and read what the completion stored in local variables. Those locals are captured by
 * reference, so a task has to end before its test returns.
 */
#include "platform/runtime/task.h"

#include <gtest/gtest.h>

#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

TEST(TaskTest, RunsOnTheMainQueueAndReportsSuccess) {
  ScopedManualClock clock;
  bool done = false;
  bool reported = false;
  std::exception_ptr error;
  Task task = Task::start(sleepThenMark(2, done), [&](std::exception_ptr e) {
    reported = true;
    error = e;
  });
  // The sleep lasts 2, so half of it leaves the task unfinished and the second step ends it.
  clock->advance(1);
  EXPECT_FALSE(done);
  EXPECT_FALSE(task.isFinished());
  clock->advance(1);
  EXPECT_TRUE(done);
  EXPECT_TRUE(reported);
  EXPECT_FALSE(error);
  EXPECT_TRUE(task.isFinished());
}

TEST(TaskTest, CancellingEndsAPendingSleepWithACancellation) {
  ScopedManualClock clock;
  bool done = false;
  std::exception_ptr error;
  Task task = Task::start(sleepThenMark(10, done), [&](std::exception_ptr e) { error = e; });
  clock->advance(1);
  task.cancel();
  // Time stands still at 1, well short of 10, so only the cancellation can end the sleep here.
  clock->advance(0);
  EXPECT_TRUE(task.isFinished());
  EXPECT_TRUE(task.isCancelled());
  EXPECT_TRUE(isCancellation(error));
  clock->advance(20);
  EXPECT_FALSE(done);
  // A cancelled sleep must also leave the clock's list, not just stay silent when its time passes.
  EXPECT_EQ(clock->pendingCount(), 0u);
}

TEST(TaskTest, CancelledBeforeItStartsNeverRuns) {
  ScopedManualClock clock;
  bool done = false;
  std::exception_ptr error;
  Task task = Task::start(sleepThenMark(0, done), [&](std::exception_ptr e) { error = e; });
  // The flag is set before the clock step below lets the work go on, so the task ends with a
  // cancellation even though its sleep of 0 would be over at once.
  task.cancel();
  clock->advance(1);
  EXPECT_FALSE(done);
  EXPECT_TRUE(isCancellation(error));
}

TEST(TaskTest, WorkStartedFromAClosureKeepsTheClosureUntilItEnds) {
  ScopedManualClock clock;
  // At 41 characters the text is too long for the usual inline buffer of std::string, so a closure
  // destroyed too early would leave the coroutine reading freed memory.
  const std::string expected = "a capture long enough to live on the heap";
  std::string read;
  {
    // This closure is destroyed at the end of the block, before the clock moves. The coroutine
    // reads `captured` after its sleep, from the copy that the task keeps.
    const std::function<Awaitable<void>()> makeWork = [&read, captured = expected]() -> Awaitable<void> {
      co_await Clock::shared().sleep(1);
      read = captured;
    };
    (void)Task::start(makeWork);
  }
  clock->advance(1);
  EXPECT_EQ(read, expected);
}

Awaitable<void> failWith(std::string message) {
  // Passes without effect in a task that was not cancelled, so the error below is the one that
  // ends the work.
  co_await checkCancellation();
  throw std::runtime_error(message);
}

TEST(TaskTest, AnErrorReachesTheCompletionUnchanged) {
  ScopedManualClock clock;
  std::exception_ptr error;
  (void)Task::start(failWith("could not sync"), [&](std::exception_ptr e) { error = e; });
  clock->advance(0);
  ASSERT_TRUE(error);
  EXPECT_FALSE(isCancellation(error));
  try {
    std::rethrow_exception(error);
  } catch (const std::runtime_error& thrown) {
    EXPECT_STREQ(thrown.what(), "could not sync");
  }
}

TEST(TaskTest, ComparesByIdentity) {
  ScopedManualClock clock;
  bool done = false;
  Task first = Task::start(sleepThenMark(0, done));
  Task copy = first;
  Task second = Task::start(sleepThenMark(0, done));
  EXPECT_EQ(first, copy);
  EXPECT_FALSE(first == second);
  EXPECT_FALSE(Task());
  EXPECT_TRUE(first);
  // Both tasks hold a reference to `done`, so they are run to their end before it goes out of
  // scope.
  clock->advance(0);
}

TEST(TaskTest, IsCancellationTellsCancellationsFromOtherErrors) {
  EXPECT_TRUE(isCancellation(std::make_exception_ptr(CancellationError())));
  EXPECT_TRUE(
      isCancellation(std::make_exception_ptr(boost::system::system_error(boost::asio::error::operation_aborted))));
  EXPECT_FALSE(isCancellation(std::make_exception_ptr(std::runtime_error("offline"))));
  EXPECT_FALSE(isCancellation(nullptr));
}

// Another layer's error for a cancelled operation is nested on the cancellation it stands for.
std::exception_ptr nestedOn(std::exception_ptr cause) {
  try {
    // std::throw_with_nested stores the exception being handled, so it has to be called inside a
    // handler; the outer try then turns the combined error into a pointer.
    try {
      std::rethrow_exception(cause);
    } catch (...) {
      std::throw_with_nested(std::runtime_error("the request ended"));
    }
  } catch (...) {
    return std::current_exception();
  }
}

TEST(TaskTest, IsCancellationKnowsAnErrorNestedOnACancellation) {
  EXPECT_TRUE(isCancellation(nestedOn(std::make_exception_ptr(CancellationError()))));
  // Two layers lie above the cancellation, so the test must unwrap twice before it finds it.
  EXPECT_TRUE(isCancellation(nestedOn(nestedOn(std::make_exception_ptr(CancellationError())))));
  // The innermost error decides: being nested does not by itself make an error a cancellation.
  EXPECT_FALSE(isCancellation(nestedOn(std::make_exception_ptr(std::runtime_error("offline")))));
}

}  // namespace
}  // namespace quorvel
