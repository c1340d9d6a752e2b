/*
 * Checks that a task set counts its running work, cancels what is left when it is destroyed, and
 * keeps a closure alive for its coroutine. The manual clock decides which sleeps are over, and
 * turning the main queue lets starts and cancellations take effect.
 */
#include "platform/runtime/task_set.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

TEST(TaskSetTest, KeepsItsTasksUntilTheyEndAndCancelsTheRestWhenItGoes) {
  ScopedManualClock clock;
  bool shortDone = false, longDone = false;
  std::exception_ptr longError;
  Task longTask;
  {
    TaskSet tasks;
    tasks.start(sleepThenMark(1, shortDone));
    longTask = tasks.start(sleepThenMark(5, longDone), [&](std::exception_ptr error) { longError = error; });
    // Both tasks begin their sleeps here, before the clock moves, so they are due at 1 and 5.
    MainQueue::shared().runReady();
    EXPECT_EQ(tasks.running(), 2u);
    clock->advance(1);
    EXPECT_TRUE(shortDone);
    EXPECT_EQ(tasks.running(), 1u) << "an ended task no longer counts";
  }
  // The set's destructor only posts the cancellation, so the queue must turn before the task can
  // end.
  MainQueue::shared().runReady();
  EXPECT_TRUE(longTask.isFinished()) << "the set's end cancels what still runs";
  EXPECT_TRUE(isCancellation(longError));
  // Time reaches 1 + 5 = 6, past the sleep's due time of 5, so a mark still unset means the work
  // was ended and not merely late.
  clock->advance(5);
  EXPECT_FALSE(longDone);
}

TEST(TaskSetTest, AClosureStartedThroughTheSetLivesAsLongAsItsWork) {
  ScopedManualClock clock;
  TaskSet tasks;
  auto seen = std::make_shared<int>(0);
  tasks.start([seen]() -> Awaitable<void> {
    co_await Clock::shared().sleep(1);
    ++*seen;
  });
  MainQueue::shared().runReady();
  clock->advance(1);
  EXPECT_EQ(*seen, 1);
  EXPECT_EQ(tasks.running(), 0u);
  // The ended task may still be in the set, since ended ones are dropped only when another starts;
  // cancelling it does nothing.
  tasks.cancelAll();
  EXPECT_EQ(tasks.running(), 0u);
}

}  // namespace
}  // namespace quorvel
