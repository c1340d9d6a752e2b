#pragma once
// The tasks an owner started and answers for: the owner keeps one set and starts its work
// through it, and the set cancels what still runs when the owner goes, so no task outlives
// it unseen. A test waits for the set to empty before it reads what the work did.
//
//   tasks.start(readPicture(weakModel, file));
//   runMainQueueUntil([&] { return model->tasks.running() == 0; });

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/runtime/awaitable.h"
#include "platform/runtime/task.h"

namespace quorvel {

class TaskSet {
public:
  TaskSet() = default;
  // Cancels every task still running.
  ~TaskSet();
  TaskSet(const TaskSet&) = delete;
  TaskSet& operator=(const TaskSet&) = delete;

  // As `Task::start`; the set keeps the task until it ends.
  Task start(Awaitable<void> work, Task::Completion onFinish = {});
  Task start(std::function<Awaitable<void>()> makeWork, Task::Completion onFinish = {});

  void cancelAll();
  // The tasks started here that have not ended yet.
  std::size_t running() const;

private:
  Task kept(Task task);
  std::vector<Task> tasks;
};

}  // namespace quorvel
