/*
 * Asks from different places whether a blocking call would hold up the main queue: plain test
 * code, queue handlers, a hand-opened work scope and a pool worker. The same places then serve to
 * check the call counter. What happens at a forbidden call depends on the build, so the counting
 * case for it is compiled only with NDEBUG and the death test only without.
 */
#include "platform/runtime/blocking_call.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"

namespace quorvel {
namespace {

// What `blockingHoldsUpTheMainQueue` answers inside a handler the main queue runs.
bool answerInHandler(const std::function<bool()>& ask) {
  std::optional<bool> answer;
  // Capturing locals by reference works because the function does not go on to return until the
  // handler has stored its answer.
  MainQueue::shared().post([&] { answer = ask(); });
  runMainQueueUntil([&] { return answer.has_value(); });
  return *answer;
}

Awaitable<void> askOnWorker(bool& answer) {
  std::function<bool()> ask = [] { return blockingHoldsUpTheMainQueue(); };
  answer = co_await WorkerPool::shared().run(std::move(ask));
}

TEST(BlockingCallTest, OnlyTheMainQueuesOwnWorkIsHeldUp) {
  const struct {
    const char* where;
    std::function<bool()> ask;
    bool holdsUp;
  } cases[] = {
      {"outside the queue's work", [] { return blockingHoldsUpTheMainQueue(); }, false},
      {"in a handler of the queue", [] { return answerInHandler(blockingHoldsUpTheMainQueue); }, true},
      {"in a handler that allows it",
       [] {
         return answerInHandler([] {
           // The return value is computed before the allowance is destroyed, so the question is
           // asked while it is still open.
           const ScopedAllowBlocking allowed;
           return blockingHoldsUpTheMainQueue();
         });
       },
       false},
      {"after the allowance ended",
       [] {
         return answerInHandler([] {
           {
             // The inner block closes the allowance at once; the question after it must see the
             // count back at zero.
             const ScopedAllowBlocking allowed;
           }
           return blockingHoldsUpTheMainQueue();
         });
       },
       true},
      {"in events a harness hands to the views",
       [] {
         // Opens the scope by hand, with no handler running, and so marks this thread as doing the
         // queue's work until the lambda returns.
         const MainQueue::WorkScope events;
         return blockingHoldsUpTheMainQueue();
       },
       true},
      {"on a worker of the pool",
       [] {
         // Starts as true, so a false result can only have been written by the worker.
         bool answer = true;
         runTask(askOnWorker(answer));
         return answer;
       },
       false},
  };
  for (const auto& each : cases) EXPECT_EQ(each.ask(), each.holdsUp) << each.where;
  EXPECT_FALSE(blockingHoldsUpTheMainQueue()) << "every scope has closed";
}

// The marker is created on a pool thread, where it must neither count nor abort.
Awaitable<void> blockOnWorker() {
  std::function<void()> blocking = [] { const ScopedBlockingCall call("encoding a JPEG"); };
  co_await WorkerPool::shared().runVoid(std::move(blocking));
}

// What tests of the app's picture work read: every build counts the calls, allowed ones too.
TEST(BlockingCallTest, CallsInTheQueuesWorkAreCountedAllowedOrNot) {
  const struct {
    const char* where;
    std::function<void()> call;
    std::size_t counted;
  } cases[] = {
      {"outside the queue's work", [] { const ScopedBlockingCall blocking("reading a file"); }, 0},
      {"on a worker of the pool", [] { runTask(blockOnWorker()); }, 0},
      {"in a handler that allows it",
       [] {
         answerInHandler([] {
           const ScopedAllowBlocking allowed;
           const ScopedBlockingCall blocking("reading a file");
           // The value has no meaning here; answerInHandler needs some answer to know that the
           // handler has run.
           return true;
         });
       },
       1},
#ifdef NDEBUG
      {"in a handler of a build that goes on",
       [] {
         answerInHandler([] {
           const ScopedBlockingCall blocking("reading a file");
           return true;
         });
       },
       1},
#endif
  };
  for (const auto& each : cases) {
    // The counter covers the whole process and is not reset between cases, so only the difference
    // around one call is compared.
    const std::size_t before = blockingCallsInMainQueueWork();
    each.call();
    EXPECT_EQ(blockingCallsInMainQueueWork() - before, each.counted) << each.where;
  }
}

#ifndef NDEBUG
TEST(BlockingCallDeathTest, ADebugBuildEndsAtABlockingCallInTheQueuesWork) {
  // The threadsafe style runs the test afresh in a new process instead of continuing from a bare
  // fork, which matters once worker threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(answerInHandler([] {
                 const ScopedBlockingCall blocking("decoding a picture");
                 return true;
               }),
               "decoding a picture on the main queue holds up the page");
  // The counterpart in the same debug build: outside the queue's work the marker must return
  // normally.
  bool survived = false;
  {
    const ScopedBlockingCall blocking("reading a file");
    survived = true;
  }
  EXPECT_TRUE(survived) << "outside the queue's work the call goes on";
}
#endif

}  // namespace
}  // namespace quorvel
