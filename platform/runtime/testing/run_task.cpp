#include "platform/runtime/testing/run_task.h"

#include <thread>

namespace quorvel {

void runMainQueueUntil(const std::function<bool()>& condition) {
  while (!condition()) {
    if (MainQueue::shared().runReady() == 0) std::this_thread::yield();
  }
}

void runTask(Awaitable<void> work) {
  std::exception_ptr error;
  bool finished = false;
  Task::start(std::move(work), [&](std::exception_ptr failure) {
    error = failure;
    finished = true;
  });
  runMainQueueUntil([&] { return finished; });
  if (error) std::rethrow_exception(error);
}

}  // namespace quorvel
