/*
 * Connects the edge functions and the push relay to the gateway by passing each hook on to one of
 * the two. HTTP requests go to the functions, while device sockets and push_outbox row changes go
 * to the relay. start and stop turn the relay's sweeping on and off.
 */
#include "server/functions/app_services.h"

namespace quorvel::server {

namespace asio = boost::asio;

AppServices::AppServices(const ServiceParts& parts)
    : settings(parts.settings),
      functions(parts.pool, parts.settings, parts.gatekeeper, parts.codes, parts.outbox),
      push(parts.executor, parts.pool, parts.gatekeeper, parts.links, parts.settings.avatarLinkLifetime,
           parts.baseUrl) {}

// nullopt means the path lies outside /functions/v1, which is not an error response.
asio::awaitable<std::optional<HttpResponse>> AppServices::handle(const HttpRequest& request) {
  if (auto remainder = request.segmentsAfter({"functions", "v1"}))
    co_return co_await functions.handle(request, *remainder);
  co_return std::nullopt;
}

std::vector<std::string> AppServices::webSocketPaths() const { return {std::string(pushDevicePath)}; }

asio::awaitable<void> AppServices::serve(std::shared_ptr<WebSocketConnection> connection, const HttpRequest& upgrade) {
  return push.serve(std::move(connection), upgrade);
}

bool AppServices::take(const RowChange& change) {
  // Queued pushes go to the relay only, never to realtime subscribers.
  if (change.table != "push_outbox") return false;
  push.queued(change);
  return true;
}

void AppServices::start() { push.startSweeping(settings.pushSweepInterval); }

void AppServices::stop() { push.stopSweeping(); }

}  // namespace quorvel::server
