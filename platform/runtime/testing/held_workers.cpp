/*
 * Occupies the pool by posting one blocking job for each of its threads, all waiting on copies of
 * one shared future.
 */
#include "platform/runtime/testing/held_workers.h"

#include "platform/runtime/worker_pool.h"

namespace quorvel {

std::promise<void> holdTheWorkers() {
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  // The pool runs two threads.
  for (int worker = 0; worker < 2; ++worker) WorkerPool::shared().post([released] { released.wait(); });
  return release;
}

}  // namespace quorvel
