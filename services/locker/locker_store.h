#pragma once
// The locker code's storage: the device owner authenticates (`authenticateDeviceOwner`),
// the code lives in the user's keychain item (`lockerKeychainQuery`), readable only with
// that authentication, and its backup in the account goes through
// `AuthService.fetchLockerCode`, `saveLockerCode` and `deleteLockerCode`. The locker panel
// decides when each is used and what the student sees; nothing here has texts.
//
//   AuthContext owner = co_await authenticateDeviceOwner(authentication, "Show your locker code");
//   std::optional<std::string> code = readKeychainLockerCode(userID, owner);
//
// Deleting the code is `keychain::remove(lockerKeychainQuery(userID))`. Holds no state.

#include <optional>
#include <stdexcept>
#include <string>

#include "backend/locker_keychain.h"
#include "platform/localauth/device_owner_authentication.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

enum class LockerErrorCase { cancelled, noPasscode, failed };

// Thrown by `authenticateDeviceOwner`; the callers choose the words the student sees.
class LockerError : public std::runtime_error {
public:
  explicit LockerError(LockerErrorCase which)
      : std::runtime_error("the device owner did not authenticate"), which(which) {}
  LockerErrorCase which;
};

// The authenticated context, for one authentication before a keychain read. Throws
// `noPasscode` when the owner cannot authenticate on this device, before any prompt,
// and `cancelled` when they did not.
Awaitable<AuthContext> authenticateDeviceOwner(DeviceOwnerAuthentication& authentication, std::string reason);

// The code; none for a missing item, any keychain failure and bytes that are no UTF-8.
std::optional<std::string> readKeychainLockerCode(const std::string& userID, const AuthContext& context);

// Replaces the user's item with `code`, readable only after the owner authenticated;
// false when it could not be stored (no passcode on the device among others), the old
// item being gone then.
bool writeKeychainLockerCode(const std::string& code, const std::string& userID,
                             DeviceOwnerAuthentication& authentication);

}  // namespace quorvel
