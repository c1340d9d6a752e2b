#include "model/shared_record_saves.h"

#include "platform/runtime/blocking_call.h"
#include "platform/runtime/worker_pool.h"

namespace quorvel {

void SharedRecordSaves::saveBytes(std::string bytes) {
  const std::uint64_t decision = ++order->latest;
  WorkerPool::shared().post([order = order, key = key, bytes = std::move(bytes), decision] {
    const ScopedBlockingCall blocking("saving a shared record");
    // A newer save that ran first, or waits behind this one, holds the newer value.
    const std::lock_guard oneAtATime(order->saving);
    if (order->latest.load() != decision) return;
    sharedDefaults().setData(key, bytes);
    scheduleWidgetReload();
  });
}

}  // namespace quorvel
