// cantina-fasttrack: hands the cafeteria's Fast Track link (a setting) to
// users whose verified school offers the menu.

#include "server/functions/edge_functions.h"
#include "server/gateway/transaction.h"

namespace quorvel::server {

// Refusals come in order: 401 without a user, 503 without a configured link, 403 without
// entitlement. The first two need no database connection.
boost::asio::awaitable<HttpResponse> cantinaFastTrack(EdgeServices& services, const FunctionCall& call) {
  if (!call.identity.signedIn()) co_return functionError(401, "not_signed_in");
  if (!services.settings.fastTrackUrl) co_return functionError(503, "not_configured");
  auto transaction = co_await Transaction::beginAsService(services.pool);
  // The inner join drops profiles without a school, and coalesce makes a school with null features
  // count as offering nothing. One row means entitled.
  PgResult entitled = co_await transaction.queryAndCommit(
      {"select 1 from public.profiles p join public.universities u on u.id = p.university_id "
       "where p.id = $1 and p.university_verified_at is not null and 'menu' = any(coalesce(u.features, '{}'))",
       call.identity.userId()});
  if (entitled.rows() == 0) co_return functionError(403, "not_allowed");
  co_return HttpResponse::json(200, nlohmann::json{{"url", *services.settings.fastTrackUrl}});
}

}  // namespace quorvel::server
