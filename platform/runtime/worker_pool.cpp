#include "platform/runtime/worker_pool.h"

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace quorvel {

namespace {

boost::asio::thread_pool& workerThreads() {
  static boost::asio::thread_pool pool(2);
  return pool;
}

}  // namespace

WorkerPool& WorkerPool::shared() {
  static WorkerPool pool;
  return pool;
}

void WorkerPool::finish() {
  // A posted save that has not run yet would be lost with the threads.
  std::unique_lock lock(postedLock);
  postedEnded.wait(lock, [this] { return postedInFlight == 0; });
  lock.unlock();
  workerThreads().stop();
  workerThreads().join();
}

void WorkerPool::post(std::function<void()> work) {
  ++inFlight;
  {
    const std::lock_guard counting(postedLock);
    ++postedInFlight;
  }
  boost::asio::post(workerThreads(), [this, work = std::move(work)]() mutable {
    work();
    // What the work captured goes before it stops counting: whoever waited for it may free
    // what those captures refer to.
    work = nullptr;
    --inFlight;
    const std::lock_guard counting(postedLock);
    if (--postedInFlight == 0) postedEnded.notify_all();
  });
}

Awaitable<void> WorkerPool::runVoid(std::function<void()> work) {
  // Counted until the caller resumes, its result or exception in hand.
  struct Counted {
    std::atomic<std::size_t>& count;
    explicit Counted(std::atomic<std::size_t>& count) : count(count) { ++count; }
    ~Counted() { --count; }
  };
  const Counted counted(inFlight);
  // The awaiting task resumes on its own executor, the main queue, with the result or the exception.
  auto onWorker = [work = std::move(work)]() -> Awaitable<void> {
    work();
    co_return;
  };
  // Work on a worker cannot be interrupted: the caller's cancellation is not passed on, or a
  // cancellation that came before the worker started would be thrown on the worker thread,
  // where nothing catches it. The caller sees it at its next suspension.
  co_await boost::asio::co_spawn(
      workerThreads(), std::move(onWorker),
      boost::asio::bind_cancellation_slot(boost::asio::cancellation_slot(), boost::asio::use_awaitable));
}

}  // namespace quorvel
