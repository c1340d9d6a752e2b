#pragma once
// One realtime WebSocket connection speaking Phoenix channels (1.0.0 objects
// or 2.0.0 arrays): joins with postgres_changes subscriptions, leaves,
// heartbeats and token updates, within caps on the channels joined.
// Only a signed-in user's valid access token can join, and every change is
// checked against the subscriber's policies before it is sent.

#include "server/gateway/catalogue.h"
#include "server/gateway/channel_locks.h"
#include "server/gateway/gatekeeper.h"
#include "server/gateway/http_message.h"
#include "server/gateway/realtime_hub.h"
#include "server/gateway/websocket_connection.h"

#include <boost/asio/awaitable.hpp>

#include <memory>
#include <string_view>

namespace quorvel::server {

constexpr std::string_view realtimePath = "/realtime/v1/websocket";

// How many channels one connection may have joined; ChannelLocks caps them per user.
struct ChannelCaps {
  size_t perSocket = 100;
};

class RealtimeService {
public:
  RealtimeService(RealtimeHub& hub, ChannelLocks& locks, const Catalogue& catalogue, const Gatekeeper& gatekeeper,
                  ChannelCaps caps)
      : hub(hub), locks(locks), catalogue(catalogue), gatekeeper(gatekeeper), caps(caps) {}

  // Serves the connection until the peer goes; a connection without the
  // publishable key (query parameter or header "apikey") is closed at once.
  boost::asio::awaitable<void> serve(std::shared_ptr<WebSocketConnection> connection, const HttpRequest& upgrade);

private:
  RealtimeHub& hub;
  ChannelLocks& locks;
  const Catalogue& catalogue;
  const Gatekeeper& gatekeeper;
  const ChannelCaps caps;
};

}  // namespace quorvel::server
