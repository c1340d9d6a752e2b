/*
 * Ties a device's push token to the signed-in user, or releases it, through two database
 * functions. When signed out, both calls return without a request.
 */
#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "backend/device_records.h"
#include "platform/runtime/best_effort.h"

namespace quorvel {

namespace {

json::Json deviceParameters(const std::string& token, PushEnvironment environment) {
  return encode(DeviceParams{.pToken = token,
                             .pEnvironment = environment == PushEnvironment::sandbox ? "sandbox" : "production"});
}
json::Json tokenParameters(const std::string& token) { return encode(TokenParams{token}); }

}  // namespace

Awaitable<void> AuthService::registerDevice(std::string token, PushEnvironment environment) {
  if (!signedInUser.get()) co_return;
  // Unlike in unregistering, a refusal here reaches the caller.
  co_await backend.rpc("register_device", deviceParameters(token, environment));
}

Awaitable<void> AuthService::unregisterDevice(std::string token) {
  // The user must still be signed in at this point, so unregistering has to come before sign-out
  // clears the user.
  if (!signedInUser.get()) co_return;
  // Sign-out goes on whatever happened.
  co_await bestEffort(backend.rpc("unregister_device", tokenParameters(token)));
}

}  // namespace quorvel
