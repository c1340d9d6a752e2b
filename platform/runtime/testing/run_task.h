#pragma once
// Test helpers that drive the main queue: run a coroutine as a `Task` to its end, or
// turn the queue until something a server thread reports has happened, and a task that
// marks when its sleep is over.
//
//   HttpResponse reply = runTask(HttpClient::shared().send(request));

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

#include "platform/runtime/main_queue.h"
#include "platform/runtime/task.h"

namespace quorvel {

// Turns the main queue until `condition` holds; aborts the program when it does not within 120 s.
void runMainQueueUntil(const std::function<bool()>& condition);

// Turns the main queue until `condition` holds or `limit` of real time is up; whether it held.
// For what a test checks may never happen (a change that must not arrive).
bool turnMainQueueUntil(const std::function<bool()>& condition,
                        std::chrono::steady_clock::duration limit = std::chrono::seconds(20));

template <class Result>
Awaitable<void> storeResult(Awaitable<Result> work, std::optional<Result>& result) {
  result.emplace(co_await std::move(work));
}

// Starts `work` as a task and turns the main queue until it ends; its error is rethrown.
template <class Result>
Result runTask(Awaitable<Result> work) {
  std::optional<Result> result;
  std::exception_ptr error;
  bool finished = false;
  (void)Task::start(storeResult(std::move(work), result), [&](std::exception_ptr failure) {
    error = failure;
    finished = true;
  });
  runMainQueueUntil([&] { return finished; });
  if (error) std::rethrow_exception(error);
  return std::move(*result);
}

void runTask(Awaitable<void> work);

// Sleeps `seconds` on the shared clock (a manual one in tests), then sets `done`.
Awaitable<void> sleepThenMark(double seconds, bool& done);

}  // namespace quorvel
