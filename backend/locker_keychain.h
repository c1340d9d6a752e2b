#pragma once
// The keychain item of a user's locker code: service "app.quorvel.locker", account the
// user's id in lower case. The locker store reads and writes it; sign-out deletes it.
//
//   keychain::remove(lockerKeychainQuery(userID));

#include <string>

#include "platform/keychain/keychain.h"

namespace quorvel {

KeychainQuery lockerKeychainQuery(const std::string& userID);

}  // namespace quorvel
