#include "model/shared_storage.h"

#include <mutex>

#include "platform/container/container.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/worker_pool.h"
#include "platform/widgetkit/widget_center.h"

namespace quorvel {

namespace {

constexpr std::string_view keyPrefix = "quorvel.";
constexpr double widgetReloadDelaySeconds = 0.4;

std::mutex& widgetReloadLock() {
  static std::mutex lock;
  return lock;
}

// The last reload scheduled; guarded by `widgetReloadLock`. Not cleared after it runs.
ScheduledWork& pendingWidgetReload() {
  static ScheduledWork pending;
  return pending;
}

}  // namespace

Defaults& sharedDefaults() { return Defaults::shared(); }

void scheduleWidgetReload() {
  // A test installs and removes its clock on the main queue: read on a worker, the clock
  // could be destroyed while its schedule is under way, which damaged the heap.
  if (!MainQueue::shared().isCurrentThread()) {
    MainQueue::shared().post(scheduleWidgetReload);
    return;
  }
  ScheduledWork reload = Clock::shared().schedule(widgetReloadDelaySeconds, reloadAllWidgetTimelines);
  std::lock_guard guard(widgetReloadLock());
  pendingWidgetReload().cancel();
  pendingWidgetReload() = std::move(reload);
}

void reloadAllWidgetTimelines() { WidgetCenter::shared().reloadAllTimelines(); }

std::filesystem::path appGroupFolderURL() {
  std::filesystem::path folder = container::appGroupContainer() / "Quorvel";
  // The main queue only names it: what writes there (`writeSharedFile`) runs on the worker pool.
  if (blockingHoldsUpTheMainQueue()) return folder;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

void writeSharedFile(const std::optional<std::string>& data, std::string_view fileName) {
  const ScopedBlockingCall blocking(data ? "writing a shared file" : "removing a shared file");
  if (!container::isPlainFileName(fileName)) return;
  const std::filesystem::path file = appGroupFolderURL() / std::string(fileName);
  if (data) {
    container::writeFileAtomically(file, *data);
  } else {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
}

void saveStoredBytes(std::string_view bytes, std::string_view key) {
  sharedDefaults().setData(key, bytes);
  sharedDefaults().afterWrites(scheduleWidgetReload);
}

void modifySharedData(std::string_view key,
                      const std::function<std::optional<std::string>(const std::optional<std::string>&)>& change) {
  sharedDefaults().modifyData(key, change);
  sharedDefaults().afterWrites(scheduleWidgetReload);
}

void wipeLocalData() {
  Defaults& suite = sharedDefaults();
  for (const std::string& key : suite.keys())
    if (key.starts_with(keyPrefix)) suite.remove(key);
  // Ahead of the files the stores decide to write after it, which are posted later.
  WorkerPool::shared().post([folder = appGroupFolderURL()] {
    const ScopedBlockingCall blocking("removing the shared files");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
}

}  // namespace quorvel
