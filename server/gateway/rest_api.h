#pragma once
// /rest/v1: table reads and writes and /rest/v1/rpc/<name>, each request in
// one transaction as the caller's role, so the policies decide. The reply of a
// read (a select, a stable function) larger than the reply limit is refused
// in the database, before it reaches the gateway.

#include "server/gateway/catalogue.h"
#include "server/gateway/gatekeeper.h"
#include "server/gateway/http_message.h"
#include "server/gateway/pg_pool.h"

#include <boost/asio/awaitable.hpp>

namespace quorvel::server {

class RestApi {
public:
  RestApi(PgPool& pool, const Catalogue& catalogue, const Gatekeeper& gatekeeper, size_t replyLimit)
      : pool(pool), catalogue(catalogue), gatekeeper(gatekeeper), replyLimit(replyLimit) {}

  // `request.segments` starts after "rest", "v1".
  boost::asio::awaitable<HttpResponse> handle(const HttpRequest& request, std::vector<std::string> segments);

private:
  boost::asio::awaitable<HttpResponse> table(const HttpRequest& request, const Identity& identity,
                                             const std::string& name);
  boost::asio::awaitable<HttpResponse> rpc(const HttpRequest& request, const Identity& identity,
                                           const std::string& name);

  PgPool& pool;
  const Catalogue& catalogue;
  const Gatekeeper& gatekeeper;
  size_t replyLimit;
};

}  // namespace quorvel::server
