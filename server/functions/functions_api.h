#pragma once
// /functions/v1/<name>: checks the bearer token, then runs the edge function.

#include "server/functions/edge_functions.h"
#include "server/gateway/gatekeeper.h"

namespace quorvel::server {

class FunctionsApi {
public:
  FunctionsApi(PgPool& pool, const Settings& settings, const Gatekeeper& gatekeeper, const OneTimeCodes& codes,
               Outbox& outbox)
      : gatekeeper(gatekeeper), services{pool, settings, codes, outbox} {}

  boost::asio::awaitable<HttpResponse> handle(const HttpRequest& request, const std::vector<std::string>& segments);

private:
  const Gatekeeper& gatekeeper;
  EdgeServices services;
};

}  // namespace quorvel::server
