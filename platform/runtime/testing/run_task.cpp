#include "platform/runtime/testing/run_task.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/runtime/clock.h"

namespace quorvel {

void runMainQueueUntil(const std::function<bool()>& condition) {
  // A reply that never comes must end the program at once: waiting on would hold a core
  // until the test's time-out, and unwinding would leave the pending work pointing at
  // this frame's variables.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!condition()) {
    if (MainQueue::shared().runReady() != 0) continue;
    if (std::chrono::steady_clock::now() > deadline) {
      std::fputs("runMainQueueUntil: the awaited condition did not hold within 120 s\n", stderr);
      std::abort();
    }
    std::this_thread::yield();
  }
}

bool turnMainQueueUntil(const std::function<bool()>& condition, std::chrono::steady_clock::duration limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (MainQueue::shared().runReady() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void runTask(Awaitable<void> work) {
  std::exception_ptr error;
  bool finished = false;
  (void)Task::start(std::move(work), [&](std::exception_ptr failure) {
    error = failure;
    finished = true;
  });
  runMainQueueUntil([&] { return finished; });
  if (error) std::rethrow_exception(error);
}

Awaitable<void> sleepThenMark(double seconds, bool& done) {
  co_await Clock::shared().sleep(seconds);
  done = true;
}

}  // namespace quorvel
