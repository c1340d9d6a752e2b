#include "services/locker/locker_store.h"

#include <unicode/utf8.h>

namespace quorvel {

namespace {

bool isValidUtf8(const std::string& bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = static_cast<int32_t>(bytes.size());
  int32_t offset = 0;
  while (offset < length) {
    UChar32 codePoint = 0;
    U8_NEXT(data, offset, length, codePoint);
    if (codePoint < 0) return false;
  }
  return true;
}

}  // namespace

Awaitable<AuthContext> authenticateDeviceOwner(DeviceOwnerAuthentication& authentication, std::string reason) {
  if (!authentication.canEvaluatePolicy()) throw LockerError(LockerErrorCase::noPasscode);
  // A named request: g++ 12 destroys the temporaries of a co_await expression twice.
  AuthRequest request{.reason = std::move(reason), .cancelTitle = "Cancel"};
  AuthOutcome outcome = co_await authentication.evaluatePolicy(std::move(request));
  if (outcome.context) {
    // The code is sealed with the key this authentication opens; a failure to store that key
    // shows as a failed write.
    keychain::prepareOwnerOnlyItems(*outcome.context);
    co_return *outcome.context;
  }
  if (outcome.error == AuthErrorCode::passcodeNotSet) throw LockerError(LockerErrorCase::noPasscode);
  throw LockerError(LockerErrorCase::cancelled);
}

std::optional<std::string> readKeychainLockerCode(const std::string& userID, const AuthContext& context) {
  std::optional<std::string> code = keychain::copy(lockerKeychainQuery(userID), &context);
  if (!code || !isValidUtf8(*code)) return std::nullopt;
  return code;
}

bool writeKeychainLockerCode(const std::string& code, const std::string& userID,
                             DeviceOwnerAuthentication& authentication) {
  const KeychainQuery query = lockerKeychainQuery(userID);
  keychain::remove(query);
  const std::optional<OwnerOnlyAccess> rule = keychain::ownerOnlyAccess(authentication);
  if (!rule) return false;
  return keychain::save(query, code, *rule);
}

}  // namespace quorvel
