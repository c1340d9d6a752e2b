#include "platform/runtime/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "platform/runtime/main_queue.h"
#include "platform/runtime/task.h"
#include "platform/runtime/testing/run_task.h"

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
  (void)Task::start(computeOnWorker(workedElsewhere, resumedOnMain, result),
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
  (void)Task::start(failOnWorker(), [&](std::exception_ptr e) {
    error = e;
    onMain = MainQueue::shared().isCurrentThread();
    MainQueue::shared().stop();
  });
  MainQueue::shared().run();
  ASSERT_TRUE(error);
  EXPECT_TRUE(onMain);
  EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);
}

TEST(WorkerPoolTest, ACallerCancelledBeforeItsWorkStartsLetsTheWorkRunAndEnds) {
  // Both workers wait, so the cancelled callers' work is still queued when they are cancelled.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> ran = 0;
  std::vector<Task> blockers, callers;
  for (int index = 0; index < 2; ++index)
    blockers.push_back(Task::start(WorkerPool::shared().runVoid([released] { released.wait(); })));
  for (int index = 0; index < 20; ++index)
    callers.push_back(Task::start(WorkerPool::shared().runVoid([&ran] { ++ran; })));
  MainQueue::shared().runReady();  // each caller has handed its work to the pool
  for (const Task& caller : callers) caller.cancel();
  MainQueue::shared().runReady();
  release.set_value();
  auto allFinished = [&] {
    for (const Task& task : blockers)
      if (!task.isFinished()) return false;
    for (const Task& task : callers)
      if (!task.isFinished()) return false;
    return true;
  };
  runMainQueueUntil(allFinished);
  EXPECT_EQ(ran.load(), 20) << "work on a worker is never interrupted";
}

// Blocks in its destructor until released, and says when that destructor began.
struct HeldCapture {
  std::promise<void>& destroying;
  std::shared_future<void> released;
  ~HeldCapture() {
    destroying.set_value();
    released.wait();
  }
};

TEST(WorkerPoolTest, PostedWorkCountsUntilWhatItCapturedIsDestroyed) {
  // A test that waits for the work in flight then frees what the captures refer to.
  std::promise<void> destroying, release;
  auto held = std::make_shared<HeldCapture>(destroying, release.get_future().share());
  WorkerPool::shared().post([held = std::move(held)] {});
  destroying.get_future().wait();
  EXPECT_GT(WorkerPool::shared().workInFlight(), 0u) << "the work stopped counting while its captures still lived";
  release.set_value();
  while (WorkerPool::shared().workInFlight() > 0) std::this_thread::yield();
}

TEST(WorkerPoolDeathTest, FinishingRunsThePostedWorkStillQueued) {
  // Ending the shared pool ends it for the program, so it ends in a child of its own, which
  // runs the test program afresh for this test alone: it starts the pool's threads of its own
  // even when the parent's run already (a repeated run, or another test first), where a plain
  // fork would wait forever for the parent's threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto postAndFinish = [] {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> saved = 0;
    for (int index = 0; index < 2; ++index) WorkerPool::shared().post([released] { released.wait(); });
    for (int index = 0; index < 50; ++index) WorkerPool::shared().post([&saved] { ++saved; });
    // Released as the pool ends, so the saves are still queued when it is told to.
    release.set_value();
    WorkerPool::shared().finish();
    std::exit(saved.load() == 50 ? 0 : 1);
  };
  EXPECT_EXIT(postAndFinish(), ::testing::ExitedWithCode(0), "") << "a posted save was dropped when the pool ended";
}

}  // namespace
}  // namespace quorvel
