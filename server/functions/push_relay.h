#pragma once
// The local stand-in for the platform's push service. A device opens a
// WebSocket on /push/v1/device (with the publishable key as `apikey`, like
// the realtime socket) and joins with its device token:
//
//   device → {"type": "join", "token": "<lower-case hex>"}
//   relay  → {"type": "joined"}   or {"type": "error", "reason": "unknown_token"}, then closes
//   relay  → {"type": "push", "id": "<n>", "environment": "sandbox", "notification": {"aps": {...}, "kind": "chat",
//   ...}}
//
// Only a token registered with register_device can join, and a joined device
// receives only the pushes queued for its token while it belongs to the
// account they were queued for. Pushes wait in public.push_outbox until the
// device joins, for at most the push lifetime setting; older ones are swept
// away at a fixed interval, whether or not their device ever comes back.

#include "server/gateway/gatekeeper.h"
#include "server/gateway/http_message.h"
#include "server/gateway/pg_pool.h"
#include "server/gateway/row_change.h"
#include "server/gateway/signed_links.h"
#include "server/gateway/websocket_connection.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace quorvel::server {

// Where devices join the push relay.
constexpr std::string_view pushDevicePath = "/push/v1/device";

class PushRelay {
public:
  // Chat pushes carry a link to the sender's photo, valid for `linkLifetime`, at the
  // service's own address that `baseUrl` gives.
  PushRelay(boost::asio::any_io_executor executor, PgPool& pool, const Gatekeeper& gatekeeper, const SignedLinks& links,
            std::chrono::seconds linkLifetime, std::function<std::string()> baseUrl)
      : executor(executor),
        pool(pool),
        gatekeeper(gatekeeper),
        links(links),
        linkLifetime(linkLifetime),
        baseUrl(std::move(baseUrl)) {}

  boost::asio::awaitable<void> serve(std::shared_ptr<WebSocketConnection> connection, const HttpRequest& upgrade);
  // A row change of public.push_outbox: hands new pushes to their device when it is joined.
  void queued(const RowChange& change);
  void startSweeping(std::chrono::seconds interval);
  void stopSweeping();

private:
  struct Sweeper;
  static boost::asio::awaitable<void> sweep(std::shared_ptr<Sweeper> sweeper, PgPool& pool);

  boost::asio::awaitable<void> deliver(std::string token);
  boost::asio::awaitable<bool> registered(const std::string& token);

  boost::asio::any_io_executor executor;
  PgPool& pool;
  const Gatekeeper& gatekeeper;
  const SignedLinks& links;
  std::chrono::seconds linkLifetime;
  std::function<std::string()> baseUrl;
  std::multimap<std::string, std::shared_ptr<WebSocketConnection>> joined;
  std::shared_ptr<Sweeper> sweeper;
};

}  // namespace quorvel::server
