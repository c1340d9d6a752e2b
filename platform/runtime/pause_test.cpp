/*
 * Compares a pause with a plain sleep, both when their time passes and when their task is
 * cancelled. Each test starts a task on a manual clock, moves time or cancels, and then looks at
 * how the task ended. `Ending` carries that result out of the task, so it has to outlive it.
 */
#include "platform/runtime/pause.h"

#include <gtest/gtest.h>

#include <exception>

#include "platform/runtime/task.h"

namespace quorvel {
namespace {

// The coroutine sets `reachedTheEnd` after its wait, and the task's completion callback sets the
// other two. A cancelled sleep therefore shows as finished, with an error, but without the end
// reached.
struct Ending {
  bool reachedTheEnd = false;
  bool finished = false;
  std::exception_ptr error;
};

Task startRecorded(Awaitable<void> work, Ending& ending) {
  return Task::start(std::move(work), [&ending](std::exception_ptr error) {
    ending.error = error;
    ending.finished = true;
  });
}

Awaitable<void> sleepThenRecordEnd(double seconds, Ending& ending) {
  co_await Clock::shared().sleep(seconds);
  ending.reachedTheEnd = true;
}

Awaitable<void> pauseThenMark(double seconds, Ending& ending) {
  co_await pause(seconds);
  ending.reachedTheEnd = true;
}

// Only the one cancellation type is caught as a cancellation, so the sleep must throw it.
Awaitable<void> catchTheCancellationOfASleep(bool& caught) {
  try {
    co_await Clock::shared().sleep(10);
  } catch (const CancellationError&) {
    caught = true;
  }
}

TEST(ClockSleepTest, ACancelledSleepEndsWithTheOneCancellationType) {
  ScopedManualClock clock;
  bool caught = false;
  Task task = Task::start(catchTheCancellationOfASleep(caught));
  // Stops at 1 of 10 seconds, so the cancellation meets a sleep still waiting.
  clock->advance(1);
  task.cancel();
  // Moves no time, but lets the cancelled task resume and finish before the checks.
  clock->advance(0);
  EXPECT_TRUE(task.isFinished());
  EXPECT_TRUE(caught);
}

TEST(PauseTest, EndsWhenItsTimeHasPassedAndNotBefore) {
  ScopedManualClock clock;
  Ending ending;
  // The returned task is not kept, and the work is still expected to run to its end.
  startRecorded(pauseThenMark(2, ending), ending);
  clock->advance(1.5);
  EXPECT_FALSE(ending.reachedTheEnd);
  // 1.5 + 0.5 is exactly 2, so a wait is over at its due instant, not only after it.
  clock->advance(0.5);
  EXPECT_TRUE(ending.reachedTheEnd);
  EXPECT_EQ(ending.error, nullptr);
}

TEST(PauseTest, ACancelledPauseCountsAsOverWhileACancelledSleepEndsTheTask) {
  const struct {
    const char* what;
    Awaitable<void> (*wait)(double, Ending&);
    bool goesOn;
  } cases[] = {
      {"pause", pauseThenMark, true},
      {"sleep", sleepThenRecordEnd, false},
  };
  for (const auto& waiting : cases) {
    // A new clock and ending for each case, so the pause's results cannot pass for the sleep's.
    ScopedManualClock clock;
    Ending ending;
    Task task = startRecorded(waiting.wait(10, ending), ending);
    clock->advance(1);
    task.cancel();
    clock->advance(0);
    EXPECT_TRUE(ending.finished) << waiting.what;
    EXPECT_EQ(ending.reachedTheEnd, waiting.goesOn) << waiting.what;
    EXPECT_EQ(isCancellation(ending.error), !waiting.goesOn) << waiting.what;
    EXPECT_EQ(clock->pendingCount(), 0u) << waiting.what << ": the cancelled wait leaves nothing scheduled";
  }
}

}  // namespace
}  // namespace quorvel
