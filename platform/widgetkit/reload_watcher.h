#pragma once
// Watches a request counter file of the container (`request_counter.h`) with inotify and
// calls `onRequest` on the main queue each time another process bumps it: how a save in
// the app reaches the long-lived widget program. Requests that come in a burst before
// the main queue gets to them are answered once.
//
//   ReloadWatcher watcher(WidgetCenter::shared().reloadRequestFile(), [&] { runner.reloadAllTimelines(); });
//   watcher.start();

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

namespace quorvel {

// The folder of the counter cannot be watched (no inotify left, no such folder).
struct ReloadWatchError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ReloadWatcher {
public:
  ReloadWatcher(std::filesystem::path counterFile, std::function<void()> onRequest);
  ~ReloadWatcher();
  ReloadWatcher(const ReloadWatcher&) = delete;
  ReloadWatcher& operator=(const ReloadWatcher&) = delete;

  // Creates the counter's folder when needed and starts watching; throws `ReloadWatchError`.
  void start();
  // The count last answered.
  std::uint64_t answeredCount() const;

  struct Impl;

private:
  std::shared_ptr<Impl> impl;
};

}  // namespace quorvel
