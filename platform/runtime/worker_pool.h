#pragma once
// A few threads for CPU-heavy work (image preparation, text reading). The task that
// awaits the work resumes on the main queue with its result or its exception.
//
//   std::function<cv::Mat()> preparation = [image] { return prepare(image); };
//   cv::Mat prepared = co_await WorkerPool::shared().run(std::move(preparation));
//
// The closure is a named local: g++ 12 destroys the temporaries of a co_await expression twice.
// (scripts/check-coroutine-captures refuses a capturing lambda written inside one.)

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/runtime/awaitable.h"

namespace quorvel {

class WorkerPool {
public:
  static WorkerPool& shared();

  Awaitable<void> runVoid(std::function<void()> work);

  // Hands `work` to a worker at once, with no one to await it: work that must go on when
  // its caller goes (a save). It must not throw.
  void post(std::function<void()> work);

  // Waits for the work under way and the posted work still queued, then ends the threads;
  // awaited work not yet started is dropped, as its caller is gone. A program calls it
  // before it returns from main: what a thread keeps for its life (the text readers) must
  // end while the libraries it uses still have their own statics. Nothing runs after it.
  void finish();

  // Work handed to a worker whose caller has not resumed with its result yet, and posted
  // work that has not ended: what a test waits for before it reads what the work leads to.
  std::size_t workInFlight() const { return inFlight.load(); }

  template <class Result>
  Awaitable<Result> run(std::function<Result()> work) {
    std::optional<Result> result;
    co_await runVoid([&] { result.emplace(work()); });
    co_return std::move(*result);
  }

private:
  WorkerPool() = default;
  std::atomic<std::size_t> inFlight = 0;
  std::mutex postedLock;
  std::condition_variable postedEnded;
  std::size_t postedInFlight = 0;
};

}  // namespace quorvel
