#pragma once
// What the app adds to the hosted service's own protocols. The gateway serves
// auth, REST, storage and realtime itself, and hands one extension, made from
// the service's parts once they exist, the requests, WebSocket paths and row
// changes those protocols leave over:
//
//   Gateway gateway(context, settings,
//                   [](const ServiceParts& parts) { return std::make_unique<AppServices>(parts); });

#include "server/gateway/gatekeeper.h"
#include "server/gateway/http_message.h"
#include "server/gateway/one_time_codes.h"
#include "server/gateway/outbox.h"
#include "server/gateway/pg_pool.h"
#include "server/gateway/row_change.h"
#include "server/gateway/settings.h"
#include "server/gateway/signed_links.h"
#include "server/gateway/websocket_connection.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::server {

struct ServiceParts {
  boost::asio::any_io_executor executor;
  PgPool& pool;
  const Settings& settings;
  const Gatekeeper& gatekeeper;
  const OneTimeCodes& codes;
  Outbox& outbox;
  const SignedLinks& links;
  // The address devices reach the service at: the public URL, else the listening address.
  std::function<std::string()> baseUrl;
};

class GatewayExtension {
public:
  virtual ~GatewayExtension() = default;

  // The answer to a request outside auth and REST, or nothing when the path is not the extension's.
  virtual boost::asio::awaitable<std::optional<HttpResponse>> handle(const HttpRequest& request) = 0;
  virtual std::vector<std::string> webSocketPaths() const = 0;
  // A connection upgraded on one of the extension's WebSocket paths, until it ends.
  virtual boost::asio::awaitable<void> serve(std::shared_ptr<WebSocketConnection> connection,
                                             const HttpRequest& upgrade) = 0;
  // Takes a row change meant for the extension, which then goes to no realtime subscriber.
  virtual bool take(const RowChange& change) = 0;
  virtual void start() = 0;
  // Ends the extension's own timers; its connections close with the listener's.
  virtual void stop() = 0;
};

using ExtensionFactory = std::function<std::unique_ptr<GatewayExtension>(const ServiceParts& parts)>;

}  // namespace quorvel::server
