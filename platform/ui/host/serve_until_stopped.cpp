#include "platform/ui/testing/serve_until_stopped.h"

#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>

#include "platform/runtime/main_queue.h"
#include "platform/ui/host/web_host.h"

namespace quorvel {

void serveUntilStopped(WebHost& host, int lifetimeSeconds) {
  auto& context = MainQueue::shared().context();
  boost::asio::signal_set signals(context, SIGINT, SIGTERM);
  boost::asio::steady_timer lifetime(context, std::chrono::seconds(lifetimeSeconds));
  auto stop = [&] {
    host.stop();
    MainQueue::shared().stop();
  };
  signals.async_wait([&](const boost::system::error_code&, int) { stop(); });
  lifetime.async_wait([&](const boost::system::error_code& error) {
    if (!error) stop();
  });
  MainQueue::shared().run();
}

}  // namespace quorvel
