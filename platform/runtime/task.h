#pragma once
// A handle to started asynchronous work on the main queue. It can be cancelled
// (every await point then ends with a cancellation) and compared by identity, which
// is how "a new task of a kind cancels the previous one" is written:
//
//   refreshTask.cancel();
//   refreshTask = Task::start(refreshFriends(weakModel));
//
// Work made by a closure that someone else owns (a view's `.task`, a button's action)
// starts from the closure itself, so the closure lives as long as the work does.
//
// Work belongs to an owner that keeps its handle or a `TaskSet` (task_set.h), so it ends
// with its owner. A task let run on its own on purpose (a sign-out the backend must hear
// of, a program's whole work) is written `(void)Task::start(...)` under a comment that
// says why, "// Let run on its own: ...", so each is a choice one search finds.

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/runtime/awaitable.h"

namespace quorvel {

// The one error our code throws for a cancelled task: `checkCancellation`, `Clock::sleep`
// and every wait of our own end with it, so `catch (const CancellationError&)` sees them all.
struct CancellationError : std::runtime_error {
  CancellationError() : std::runtime_error("the task was cancelled") {}
};

// True for a cancellation, whether a `CancellationError`, a library wait aborted under a task, or
// as an error of its own nested on a `CancellationError` (`std::throw_with_nested`), which
// is how the HTTP and WebSocket clients report theirs. This is the one test for it.
bool isCancellation(const std::exception_ptr& error);

// Throws `CancellationError` when the task running this coroutine was cancelled.
Awaitable<void> checkCancellation();

struct TaskState;

class Task {
public:
  using Completion = std::function<void(std::exception_ptr)>;

  Task() = default;

  // Starts `work` on the main queue. `onFinish`, when given, runs on the main queue with
  // the error the work ended with (a cancellation included), or nullptr on success.
  [[nodiscard]] static Task start(Awaitable<void> work, Completion onFinish = {});
  // Calls `makeWork` and keeps it alive until the work it made ends: a lambda coroutine
  // reads its captures from the closure after each await.
  [[nodiscard]] static Task start(std::function<Awaitable<void>()> makeWork, Completion onFinish = {});

  void cancel() const;
  bool isCancelled() const;
  bool isFinished() const;
  explicit operator bool() const { return state != nullptr; }

  friend bool operator==(const Task& first, const Task& second) { return first.state == second.state; }

private:
  friend Awaitable<void> waitForEnd(Task task);
  explicit Task(std::shared_ptr<TaskState> state) : state(std::move(state)) {}
  std::shared_ptr<TaskState> state;
};

}  // namespace quorvel
