#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "backend/device_records.h"
#include "platform/runtime/best_effort.h"

namespace quorvel {

namespace {

json::Json deviceParameters(const std::string& token, bool sandbox) {
  return encode(DeviceParams{token, sandbox ? "sandbox" : "production"});
}
json::Json tokenParameters(const std::string& token) { return encode(TokenParams{token}); }

}  // namespace

Awaitable<void> AuthService::registerDevice(std::string token, bool sandbox) {
  if (!signedInUser.get()) co_return;
  co_await backend.rpc("register_device", deviceParameters(token, sandbox));
}

Awaitable<void> AuthService::unregisterDevice(std::string token) {
  if (!signedInUser.get()) co_return;
  // Sign-out goes on whatever happened.
  co_await bestEffort(backend.rpc("unregister_device", tokenParameters(token)));
}

}  // namespace quorvel
