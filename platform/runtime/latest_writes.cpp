/*
 * Gives each decision a number and runs a write only if its number is still the latest when its
 * turn comes. The awaited and the posted write both go through `writing`, which makes that check
 * on the worker thread.
 */
#include "platform/runtime/latest_writes.h"

#include <utility>

#include "platform/runtime/blocking_call.h"
#include "platform/runtime/worker_pool.h"

namespace quorvel {

std::uint64_t LatestWrites::decide() {
  // A running write holds this mutex, so the new number waits for it to end. If write 1 is still
  // queued when 2 is decided, it later finds 2, skips its work and answers true.
  const std::lock_guard afterWriteUnderWay(order->writing);
  return ++order->latest;
}

std::function<bool()> LatestWrites::writing(std::function<bool()> write, std::uint64_t decision) const {
  return [order = order, what = what, write = std::move(write), decision] {
    const ScopedBlockingCall blocking(what);
    const std::lock_guard oneAtATime(order->writing);
    if (order->latest.load() != decision) return true;
    return write();
  };
}

Awaitable<bool> LatestWrites::write(std::function<bool()> write, std::uint64_t decision) const {
  std::function<bool()> work = writing(std::move(write), decision);
  co_return co_await WorkerPool::shared().run(std::move(work));
}

void LatestWrites::post(std::function<bool()> write, std::uint64_t decision) const {
  WorkerPool::shared().post([work = writing(std::move(write), decision)] { (void)work(); });
}

}  // namespace quorvel
