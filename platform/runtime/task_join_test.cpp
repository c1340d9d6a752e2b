/*
 * Checks waiting for a task's end by building chains of writes that append their names to a shared
 * log, so the log's text shows both which writes ran and in what order. A manual clock moves time
 * in exact steps, and each step also lets the main queue's work go on. The cases cover plain
 * order, predecessors that fail or are cancelled, tasks with nothing to wait for, and a waiter
 * that is itself cancelled.
 */
#include "platform/runtime/task_join.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/clock.h"

namespace quorvel {
namespace {

enum class WriteOutcome { written, failed };

// One write of a serial queue: waits for the task before it, sleeps, then records its name.
Awaitable<void> queuedWrite(Task previous, double seconds, std::string name, std::string& log,
                            WriteOutcome outcome = WriteOutcome::written) {
  co_await waitForEnd(previous);
  co_await Clock::shared().sleep(seconds);
  if (outcome == WriteOutcome::failed) throw std::runtime_error(name + " failed");
  log += name;
}

// A chain in which each task holds a handle to the one before it. The log is kept by reference, so
// it must outlive the queued tasks.
class SerialQueue {
public:
  void enqueue(double seconds, std::string name, std::string& log, WriteOutcome outcome = WriteOutcome::written) {
    // The new task copies the old `last` before the assignment replaces it; the first one gets an
    // empty handle and so does not wait.
    last = Task::start(queuedWrite(last, seconds, std::move(name), log, outcome));
  }
  Task last;
};

TEST(TaskJoinTest, EachQueuedTaskRunsAfterItsPredecessorEnds) {
  ScopedManualClock clock;
  std::string log;
  SerialQueue queue;
  queue.enqueue(5, "a", log);
  queue.enqueue(1, "b", log);
  queue.enqueue(0, "c", log);
  // The sleeps follow one another: "a" ends at 5, "b" at 5 + 1 = 6, and "c", with no sleep of its
  // own, also at 6. Run side by side, "c" would come first.
  clock->advance(4);
  EXPECT_EQ(log, "");
  clock->advance(1);
  EXPECT_EQ(log, "a");
  clock->advance(1);
  EXPECT_EQ(log, "abc");
  EXPECT_TRUE(queue.last.isFinished());
}

TEST(TaskJoinTest, AFailedOrCancelledPredecessorDoesNotHoldBackTheNext) {
  ScopedManualClock clock;
  std::string log;
  SerialQueue queue;
  queue.enqueue(1, "a", log, WriteOutcome::failed);
  const Task failing = queue.last;
  queue.enqueue(1, "b", log);
  const Task cancelled = queue.last;
  queue.enqueue(1, "c", log);
  // Stays null although two tasks ahead of "d" end in errors, since a wait does not pass on how
  // its predecessor ended.
  std::exception_ptr thirdError;
  (void)Task::start(queuedWrite(queue.last, 0, "d", log), [&](std::exception_ptr error) { thirdError = error; });
  // "c" waits for "b" alone, so it goes on once "b" has ended, by whatever cause.
  cancelled.cancel();
  clock->advance(1);
  EXPECT_TRUE(failing.isFinished());
  EXPECT_TRUE(cancelled.isFinished());
  clock->advance(1);
  EXPECT_EQ(log, "cd");
  EXPECT_FALSE(thirdError);
}

TEST(TaskJoinTest, AnEmptyOrFinishedTaskResumesAtOnce) {
  ScopedManualClock clock;
  std::string log;
  (void)Task::start(queuedWrite(Task(), 0, "a", log));
  clock->advance(0);
  EXPECT_EQ(log, "a");
  const Task finished = Task::start(queuedWrite(Task(), 0, "b", log));
  clock->advance(0);
  // The wait below must meet a task that has already ended, so the test stops here if it has not.
  ASSERT_TRUE(finished.isFinished());
  (void)Task::start(queuedWrite(finished, 0, "c", log));
  clock->advance(0);
  EXPECT_EQ(log, "abc");
}

TEST(TaskJoinTest, CancellingTheWaiterEndsOnlyTheWait) {
  ScopedManualClock clock;
  std::string log;
  const Task first = Task::start(queuedWrite(Task(), 3, "a", log));
  std::exception_ptr waiterError;
  const Task waiter =
      Task::start(queuedWrite(first, 0, "b", log), [&](std::exception_ptr error) { waiterError = error; });
  clock->advance(1);
  waiter.cancel();
  // Cancelling only posts the signal; this step delivers it without moving time.
  clock->advance(0);
  EXPECT_TRUE(waiter.isFinished());
  EXPECT_TRUE(isCancellation(waiterError));
  EXPECT_FALSE(first.isFinished());
  // Time is now 1 + 2 = 3, when "a" is due. "b" stays out of the log because its wait threw before
  // its write.
  clock->advance(2);
  EXPECT_EQ(log, "a");
}

}  // namespace
}  // namespace quorvel
