#include "widgets/board/app_hand_off.h"

#include <functional>
#include <optional>
#include <string_view>

#include "model/shared_storage.h"
#include "platform/container/container.h"
#include "platform/openurl/app_socket.h"
#include "platform/runtime/worker_pool.h"
#include "services/widgetbridge/pending_route.h"

namespace quorvel {

namespace {

constexpr std::string_view schemePrefix = "quorvel://";

Awaitable<void> handOver(std::string url) {
  if (!url.starts_with(schemePrefix)) co_return;
  std::function<std::optional<std::string>()> send = [path = AppSocket::pathIn(container::appGroupContainer()),
                                                      line = "open " + url] { return AppSocket::send(path, line); };
  const std::optional<std::string> reply = co_await WorkerPool::shared().run(std::move(send));
  if (!reply) writePendingRoute(url.substr(schemePrefix.size()));
}

}  // namespace

Awaitable<void> bringAppForward() {
  // The app takes what an intent left for it (a route) from the suite's file: it is asked
  // once that is written.
  std::function<void()> send = [path = AppSocket::pathIn(container::appGroupContainer())] {
    sharedDefaults().afterWrites([path] { AppSocket::send(path, "activate"); });
  };
  co_await WorkerPool::shared().runVoid(std::move(send));
}

Task openInApp(std::string url) { return Task::start(handOver(std::move(url))); }

}  // namespace quorvel
