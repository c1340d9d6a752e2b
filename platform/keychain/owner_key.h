#pragma once
// The key pair that keeps owner-only items encrypted at rest, in whichever store holds
// them. Items are sealed to its public key, so saving needs no authentication; its
// private key is kept encrypted under a key derived (Argon2id) from what the owner
// proved themselves with, so only an authenticated read opens an item. The pair is
// itself a plain keychain item; it is made at an authentication, and made again when
// that authentication no longer opens it (the owner's password changed: what was sealed
// before is then lost on this device, and comes back from its backup).
//
//   keychain::owner::prepare(context);                        // after an authentication
//   std::optional<std::string> blob = keychain::owner::sealed("4711");
//   std::optional<std::string> code = keychain::owner::opened(*blob, context);

#include <optional>
#include <string>
#include <string_view>

#include "platform/localauth/device_owner_authentication.h"

namespace quorvel::keychain::owner {

// Makes the key pair unless the one there opens with `context`; false when it could not be stored.
bool prepare(const AuthContext& context);
// `secret` sealed to the owner's public key; none before any authentication made the pair.
std::optional<std::string> sealed(std::string_view secret);
// Whether `stored` is a sealed item rather than a plain secret an older version stored.
bool isSealed(std::string_view stored);
// The secret of a sealed item; none when `context` does not open the pair or `stored` is damaged.
std::optional<std::string> opened(std::string_view stored, const AuthContext& context);

}  // namespace quorvel::keychain::owner
