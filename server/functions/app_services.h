#pragma once
// The app's own part of the service, beside the hosted service's protocols: the
// edge functions (/functions/v1) and the push relay (/push/v1/device) with its
// sweeping, whose chat pushes carry signed links to the sender's photo.
//
//   Gateway gateway(context, settings,
//                   [](const ServiceParts& parts) { return std::make_unique<AppServices>(parts); });

#include "server/functions/functions_api.h"
#include "server/functions/push_relay.h"
#include "server/gateway/gateway_extension.h"

namespace quorvel::server {

class AppServices final : public GatewayExtension {
public:
  explicit AppServices(const ServiceParts& parts);

  boost::asio::awaitable<std::optional<HttpResponse>> handle(const HttpRequest& request) override;
  std::vector<std::string> webSocketPaths() const override;
  boost::asio::awaitable<void> serve(std::shared_ptr<WebSocketConnection> connection,
                                     const HttpRequest& upgrade) override;
  bool take(const RowChange& change) override;
  void start() override;
  void stop() override;

private:
  const Settings& settings;
  FunctionsApi functions;
  PushRelay push;
};

}  // namespace quorvel::server
