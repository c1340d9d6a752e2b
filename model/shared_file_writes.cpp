#include "model/shared_file_writes.h"

#include <functional>

#include "model/shared_storage.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/worker_pool.h"

namespace quorvel {

std::uint64_t SharedFileWrites::decide() {
  const std::lock_guard afterWriteUnderWay(order->writing);
  return ++order->latest;
}

std::function<void()> SharedFileWrites::writing(std::vector<File> files, std::uint64_t decision) const {
  return [order = order, files = std::move(files), decision] {
    const ScopedBlockingCall blocking("writing a shared file");
    const std::lock_guard oneAtATime(order->writing);
    if (order->latest.load() != decision) return;
    for (const auto& [name, data] : files) writeSharedFile(data, name);
  };
}

Awaitable<void> SharedFileWrites::write(std::vector<File> files, std::uint64_t decision) const {
  std::function<void()> work = writing(std::move(files), decision);
  co_await WorkerPool::shared().runVoid(std::move(work));
}

void SharedFileWrites::post(std::vector<File> files, std::uint64_t decision) const {
  WorkerPool::shared().post(writing(std::move(files), decision));
}

}  // namespace quorvel
