// delete-account: removes the caller's objects, then the user, whose rows in
// every table go with it (their keys cascade from auth.users).

#include "server/functions/edge_functions.h"
#include "server/gateway/object_path.h"
#include "server/gateway/transaction.h"

namespace quorvel::server {

namespace fs = std::filesystem;

// Both deletes share one transaction, so a failure before the commit keeps the user and the object
// rows together.
boost::asio::awaitable<HttpResponse> deleteAccount(EdgeServices& services, const FunctionCall& call) {
  if (!call.identity.signedIn()) co_return functionError(401, "not_signed_in");
  std::string userId = call.identity.userId();
  auto transaction = co_await Transaction::beginAsService(services.pool);
  // Takes objects the user owns plus those in their folder of the two buckets, whoever owns them.
  // The returned names are what the file removal below works from.
  PgResult objects = co_await transaction.query(
      {"delete from storage.objects where owner = $1::uuid "
       "or (bucket_id in ('avatars', 'cards') and (storage.foldername(name))[1] = lower($1::uuid::text)) "
       "returning bucket_id, name",
       userId});
  PgResult user = co_await transaction.query({"delete from auth.users where id = $1::uuid returning id", userId});
  co_await transaction.commit();
  // Files go only after the commit, since a rollback could not bring them back. Errors are ignored
  // because the account is already gone by then; a name objectName rejects is skipped.
  std::error_code ignored;
  for (int row = 0; row < objects.rows(); ++row) {
    std::string bucket(objects.text(row, 0));
    auto name = objectName(std::string(objects.text(row, 1)));
    if (name) fs::remove(services.settings.storageFolder() / bucket / *name, ignored);
  }
  if (user.rows() == 0) co_return functionError(404, "user_not_found");
  co_return HttpResponse::json(200, nlohmann::json{{"status", "deleted"}});
}

}  // namespace quorvel::server
