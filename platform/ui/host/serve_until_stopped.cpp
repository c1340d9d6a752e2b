/*
 * Blocks the caller on the main queue until a signal or the optional lifetime ends it. Both waits
 * lead to the same stop step, and their closures refer to locals that stay alive while run()
 * blocks.
 */
#include "platform/ui/host/serve_until_stopped.h"

#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>

#include "platform/runtime/main_queue.h"
#include "platform/ui/host/web_host.h"

namespace quorvel {

void serveUntilStopped(WebHost& host, std::optional<int> lifetimeSeconds) {
  auto& context = MainQueue::shared().context();
  boost::asio::signal_set signals(context, SIGINT, SIGTERM);
  boost::asio::steady_timer lifetime(context);
  auto stop = [&] {
    // Cancelling makes a wait that is still pending complete with an error, which its handler
    // ignores, so it does not call stop() again.
    signals.cancel();
    lifetime.cancel();
    host.stop();
    MainQueue::shared().stop();
  };
  signals.async_wait([&](const boost::system::error_code& error, int) {
    if (!error) stop();
  });
  if (lifetimeSeconds) {
    lifetime.expires_after(std::chrono::seconds(*lifetimeSeconds));
    lifetime.async_wait([&](const boost::system::error_code& error) {
      if (!error) stop();
    });
  }
  MainQueue::shared().run();
}

}  // namespace quorvel
