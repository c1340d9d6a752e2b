/*
 * Runs the best-effort helpers inside real tasks under a manual clock and records how far each
 * task got. Ordinary failures must be swallowed, while cancellations in any of the listed forms
 * must end the task and reach its completion handler. The last test covers the opposite rule of
 * sleepThroughCancellation, where a cancelled task runs on to its end.
 */
#include "platform/runtime/best_effort.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/runtime/clock.h"

namespace quorvel {
namespace {

Awaitable<int> answerAfter(double seconds, int answer) {
  co_await Clock::shared().sleep(seconds);
  co_return answer;
}

// The zero-length sleep suspends first, so the error is thrown only when the test advances the
// clock, after the task has started.
Awaitable<int> failWith(std::exception_ptr error) {
  co_await Clock::shared().sleep(0);
  std::rethrow_exception(error);
}

// What another layer's client throws for a cancelled request: its own error, nested on the cancellation.
std::exception_ptr nestedOnACancellation() {
  try {
    try {
      throw CancellationError();
    } catch (const CancellationError&) {
      // throw_with_nested attaches the exception being handled at that moment, so it has to be
      // called inside this handler.
      std::throw_with_nested(std::runtime_error("the request was cancelled"));
    }
  } catch (...) {
    return std::current_exception();
  }
}

// What a task left behind: reached is set only by the line after the awaited helper, so it stays
// false when an exception passed through. The tasks write here by reference, so an Outcome must
// outlive its task.
struct Outcome {
  std::optional<int> value;
  bool reached = false;
  std::exception_ptr error;
};

Awaitable<void> recordBestEffort(Awaitable<int> work, Outcome& outcome) {
  outcome.value = co_await bestEffort(std::move(work));
  outcome.reached = true;
}

// Turns a value-giving awaitable into a void one, which selects the void overload of bestEffort
// and fits the parameter of succeeded.
Awaitable<void> discardValue(Awaitable<int> work) { co_await std::move(work); }

Awaitable<void> recordBestEffortVoid(Awaitable<int> work, Outcome& outcome) {
  co_await bestEffort(discardValue(std::move(work)));
  outcome.reached = true;
}

// Records whether the work succeeded as the value: 1 for yes, 0 for no.
Awaitable<void> recordSucceeded(Awaitable<int> work, Outcome& outcome) {
  const bool done = co_await succeeded(discardValue(std::move(work)));
  outcome.value = done ? 1 : 0;
  outcome.reached = true;
}

TEST(BestEffortTest, GivesTheValueOrNothingAndPassesCancellationsOn) {
  const struct {
    const char* what;
    std::exception_ptr thrown;
    bool cancelled;
  } cases[] = {
      {"an ordinary failure", std::make_exception_ptr(std::runtime_error("offline")), false},
      {"a cancellation", std::make_exception_ptr(CancellationError()), true},
      {"an aborted wait", std::make_exception_ptr(boost::system::system_error(boost::asio::error::operation_aborted)),
       true},
      {"an error nested on a cancellation", nestedOnACancellation(), true},
  };
  // Each helper gets a fresh clock and outcome, so nothing recorded for one can pass for the
  // result of another.
  for (const auto& failure : cases) {
    for (auto record : {recordBestEffort, recordBestEffortVoid}) {
      ScopedManualClock clock;
      Outcome outcome;
      (void)Task::start(record(failWith(failure.thrown), outcome),
                        [&](std::exception_ptr error) { outcome.error = error; });
      // Work due at the current instant counts as due, so advancing by zero is enough to finish
      // the sleep in failWith.
      clock->advance(0);
      EXPECT_EQ(outcome.reached, !failure.cancelled) << failure.what;
      EXPECT_EQ(isCancellation(outcome.error), failure.cancelled) << failure.what;
      EXPECT_EQ(outcome.value, std::nullopt) << failure.what;
    }
    ScopedManualClock clock;
    Outcome outcome;
    (void)Task::start(recordSucceeded(failWith(failure.thrown), outcome),
                      [&](std::exception_ptr error) { outcome.error = error; });
    clock->advance(0);
    EXPECT_EQ(outcome.reached, !failure.cancelled) << "succeeded, " << failure.what;
    EXPECT_EQ(isCancellation(outcome.error), failure.cancelled) << "succeeded, " << failure.what;
    // An ordinary failure is recorded as 0; after a cancellation the assignment is not reached and
    // the value stays empty.
    EXPECT_EQ(outcome.value, failure.cancelled ? std::nullopt : std::optional<int>(0)) << "succeeded, " << failure.what;
  }
}

TEST(BestEffortTest, AnswersWithTheValueOfWorkThatSucceeds) {
  ScopedManualClock clock;
  Outcome outcome;
  (void)Task::start(recordBestEffort(answerAfter(1, 42), outcome));
  clock->advance(1);
  EXPECT_TRUE(outcome.reached);
  EXPECT_EQ(outcome.value, 42);

  Outcome done;
  (void)Task::start(recordSucceeded(answerAfter(1, 42), done));
  clock->advance(1);
  EXPECT_EQ(done.value, 1) << "succeeded";
}

TEST(BestEffortTest, CancellingTheTaskWhileTheWorkWaitsEndsTheTask) {
  ScopedManualClock clock;
  Outcome outcome;
  Task task = Task::start(recordBestEffort(answerAfter(10, 42), outcome),
                          [&](std::exception_ptr error) { outcome.error = error; });
  // One second into a ten-second sleep, the work is certain to be waiting when the cancel arrives.
  clock->advance(1);
  task.cancel();
  clock->advance(0);
  EXPECT_TRUE(task.isFinished());
  EXPECT_TRUE(isCancellation(outcome.error));
  EXPECT_FALSE(outcome.reached);
}

TEST(BestEffortTest, ASleepThroughCancellationEndsAtOnceInACancelledTaskAndTheTaskGoesOn) {
  ScopedManualClock clock;
  int sleeps = 0;
  std::exception_ptr ended;
  bool finished = false;
  Task task = Task::start(
      [&]() -> Awaitable<void> {
        for (int step = 0; step < 30; ++step) {
          // Thirty steps of 0.1 would need three seconds of clock time. The first ends at 0.1;
          // after the cancel the other 29 must end although the clock stands still.
          co_await sleepThroughCancellation(0.1);
          ++sleeps;
        }
      },
      [&](std::exception_ptr error) {
        ended = error;
        finished = true;
      });
  clock->advance(0.1);
  EXPECT_EQ(sleeps, 1);
  task.cancel();
  clock->advance(0);
  EXPECT_TRUE(finished);
  EXPECT_EQ(sleeps, 30);
  // No error means the task returned normally instead of ending with a cancellation.
  EXPECT_FALSE(ended);
}

}  // namespace
}  // namespace quorvel
