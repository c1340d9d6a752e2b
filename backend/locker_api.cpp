/*
 * Reads, stores and deletes the signed-in user's locker code through three backend functions, with
 * a check for a user before each request. A fetched reply passes through decodeLockerCode, and a
 * code to be saved through encode.
 */
#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "backend/locker_keychain.h"
#include "backend/row_fields.h"

namespace quorvel {

namespace {

// The parameters of `set_locker_code`.
struct LockerParams {
  std::string pCode;
};

json::Json encode(const LockerParams& params) { return {{"p_code", params.pCode}}; }

std::optional<std::string> decodeLockerCode(const json::Json& reply) {
  // A JSON null yields an empty optional, while any other non-text reply, such as the number 1234,
  // throws instead of passing for a missing code.
  if (reply.is_null()) return std::nullopt;
  if (!reply.is_string()) throw json::DecodingError("the locker code is no text");
  return reply.get<std::string>();
}

}  // namespace

KeychainQuery lockerKeychainQuery(const std::string& userID) {
  // Lower case gives one user a single keychain account, whichever case the id arrives in.
  return {QUORVEL_LOCKER_KEYCHAIN_SERVICE, lowercased(userID)};
}

Awaitable<std::optional<std::string>> AuthService::fetchLockerCode() {
  requireUser();
  co_return decodeLockerCode(co_await backend.rpc("get_locker_code", json::Json::object()));
}

Awaitable<void> AuthService::saveLockerCode(std::string code) {
  requireUser();
  json::Json parameters = encode(LockerParams{.pCode = std::move(code)});
  co_await backend.rpc("set_locker_code", std::move(parameters));
}

Awaitable<void> AuthService::deleteLockerCode() {
  requireUser();
  co_await backend.rpc("delete_locker_code", json::Json::object());
}

}  // namespace quorvel
