#pragma once
// The push environment the build was signed for, read from the provisioning profile
// in the bundle, and the registration of a device token with the backend in it. The
// token's text form is `deviceTokenHex` (platform/push).
//
//   co_await registerDeviceToken(model.auth(), deviceTokenHex(deviceToken()));

#include <string>

#include "backend/auth_service.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

// True only when "embedded.mobileprovision" in the main bundle holds, between its first
// "<?xml" and its first "</plist>", a property list whose Entitlements give the
// aps-environment exactly "development". Every other case, a missing file included, is
// false (the production service). Reads the file again on every call.
bool isSandboxPushEnvironment();

// Registers `token` for the push environment of the build (`AuthService.registerDevice`,
// which does nothing without a signed-in user). A backend failure is ignored: the
// token is registered again at the next start of the live sync.
Awaitable<void> registerDeviceToken(AuthService& auth, std::string token);

}  // namespace quorvel
