/*
 * Carries out the block list calls as remote procedures of the backend. Each method calls
 * requireUser before it touches the network, then awaits one rpc whose parameters come from the
 * two local helpers or, for the list, from an empty object. Fetching and blocking by email read
 * the reply; the other three drop it.
 */
#include "backend/auth_service.h"

#include "backend/backend_client.h"
#include "backend/safety_records.h"
#include "model/json_fields.h"

namespace quorvel {

namespace {

// Built outside the coroutines: g++ 12 destroys the temporaries of a co_await expression twice.
json::Json emailParameters(const std::string& email) { return encode(EmailParams{email}); }
json::Json userParameters(const std::string& userID) { return encode(UserParams{userID}); }

}  // namespace

Awaitable<std::vector<BlockedUserRow>> AuthService::fetchBlocked() {
  requireUser();
  co_return decodeBlockedUserRows(co_await backend.rpc("list_blocked", json::Json::object()));
}

Awaitable<std::string> AuthService::blockEmail(std::string email) {
  requireUser();
  const json::Json reply = co_await backend.rpc("block_email", emailParameters(email));
  // Checked before the conversion so that a reply of another kind surfaces as a DecodingError with
  // a readable text.
  if (!reply.is_string()) throw json::DecodingError("the block reply is not a text");
  co_return reply.get<std::string>();
}

Awaitable<void> AuthService::unblockEmail(std::string email) {
  requireUser();
  co_await backend.rpc("unblock_email", emailParameters(email));
}

Awaitable<void> AuthService::blockUser(std::string userID) {
  requireUser();
  co_await backend.rpc("block_user", userParameters(userID));
}

Awaitable<void> AuthService::unblockUser(std::string userID) {
  requireUser();
  co_await backend.rpc("unblock_user", userParameters(userID));
}

}  // namespace quorvel
