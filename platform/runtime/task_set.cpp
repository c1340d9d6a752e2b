#include "platform/runtime/task_set.h"

#include <algorithm>
#include <utility>

namespace quorvel {

TaskSet::~TaskSet() { cancelAll(); }

Task TaskSet::start(Awaitable<void> work, Task::Completion onFinish) {
  return kept(Task::start(std::move(work), std::move(onFinish)));
}

Task TaskSet::start(std::function<Awaitable<void>()> makeWork, Task::Completion onFinish) {
  return kept(Task::start(std::move(makeWork), std::move(onFinish)));
}

Task TaskSet::kept(Task task) {
  // Ended tasks are let go as new ones come, so the set stays as small as the work under way.
  std::erase_if(tasks, [](const Task& each) { return each.isFinished(); });
  tasks.push_back(task);
  return task;
}

void TaskSet::cancelAll() {
  for (const Task& task : std::exchange(tasks, {})) task.cancel();
}

std::size_t TaskSet::running() const {
  return static_cast<std::size_t>(
      std::count_if(tasks.begin(), tasks.end(), [](const Task& each) { return !each.isFinished(); }));
}

}  // namespace quorvel
