#include "platform/runtime/worker_pool.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/runtime/main_queue.h"
#include "platform/runtime/task.h"

namespace quorvel {
namespace {

Awaitable<void> computeOnWorker(bool& workedElsewhere, bool& resumedOnMain, int& result) {
  result = co_await WorkerPool::shared().run<int>([&] {
    workedElsewhere = !MainQueue::shared().isCurrentThread();
    return 42;
  });
  resumedOnMain = MainQueue::shared().isCurrentThread();
}

TEST(WorkerPoolTest, WorksOffTheMainThreadAndResumesOnIt) {
  bool workedElsewhere = false;
  bool resumedOnMain = false;
  int result = 0;
  Task::start(computeOnWorker(workedElsewhere, resumedOnMain, result),
              [](std::exception_ptr) { MainQueue::shared().stop(); });
  MainQueue::shared().run();
  EXPECT_TRUE(workedElsewhere);
  EXPECT_TRUE(resumedOnMain);
  EXPECT_EQ(result, 42);
}

Awaitable<void> failOnWorker() {
  co_await WorkerPool::shared().runVoid([] { throw std::runtime_error("image could not be read"); });
}

TEST(WorkerPoolTest, AnExceptionComesBackToTheMainQueue) {
  std::exception_ptr error;
  bool onMain = false;
  Task::start(failOnWorker(), [&](std::exception_ptr e) {
    error = e;
    onMain = MainQueue::shared().isCurrentThread();
    MainQueue::shared().stop();
  });
  MainQueue::shared().run();
  ASSERT_TRUE(error);
  EXPECT_TRUE(onMain);
  EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);
}

}  // namespace
}  // namespace quorvel
