#pragma once
// Generic-password items: one secret per service and account, kept apart from every
// other store of the app. Items live in the desktop's Secret Service when one is
// reachable with its default collection unlocked; otherwise each item is a file of mode
// 0600 in a private folder, `$XDG_CONFIG_HOME/quorvel/keychain/` (else
// `~/.config/quorvel/keychain/`), replaced atomically so a reader sees the old secret or
// the new one. An item written to a file while the service was away is still found, and
// moves into the service at its next save. Secrets are never logged.
//
// An item saved with the owner-only access rule is read only with the context of a
// device-owner authentication, and the rule exists only on a device where the owner can
// authenticate; such items are kept apart from the others, so no plain read reaches them,
// and are stored encrypted so that only an authenticated read opens them, whoever reads
// the files (`owner_key.h`). Saving one needs no authentication, but one must have
// happened on the device before: `prepareOwnerOnlyItems` after each authentication.
//
//   KeychainQuery session{"app.quorvel.session", "default"};
//   keychain::save(session, sessionJson);
//   std::optional<std::string> stored = keychain::copy(session);
//
//   keychain::prepareOwnerOnlyItems(context);   // after an authentication
//   if (auto rule = keychain::ownerOnlyAccess(owner)) keychain::save(item, code, *rule);
//   std::optional<std::string> code = keychain::copy(item, &context);

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/localauth/device_owner_authentication.h"

namespace quorvel {

struct KeychainQuery {
  std::string service;
  std::string account;

  friend bool operator==(const KeychainQuery&, const KeychainQuery&) = default;
};

class OwnerOnlyAccess;

namespace keychain {

// The owner-only rule; none when the owner cannot authenticate on this device (no passcode).
std::optional<OwnerOnlyAccess> ownerOnlyAccess(DeviceOwnerAuthentication& owner);

// The two kinds of item, kept apart by both stores.
enum class Access { always, afterOwnerAuthenticated };

}  // namespace keychain

// The access rule "only after the owner authenticated", on this device only.
class OwnerOnlyAccess {
private:
  OwnerOnlyAccess() = default;
  friend std::optional<OwnerOnlyAccess> keychain::ownerOnlyAccess(DeviceOwnerAuthentication& owner);
};

namespace keychain {

// Creates the item or replaces its secret (and its access rule); false when it could not
// be written, and for an owner-only item before any authentication prepared them.
bool save(const KeychainQuery& query, std::string_view secret);
bool save(const KeychainQuery& query, std::string_view secret, OwnerOnlyAccess rule);
// Makes owner-only items savable with the key this authentication opens; false when that
// key could not be stored.
bool prepareOwnerOnlyItems(const AuthContext& context);
// The secret; none for a missing or unreadable item, and for an owner-only item unless
// `context` is given.
std::optional<std::string> copy(const KeychainQuery& query, const AuthContext* context = nullptr);
// True when an item was there and is gone now.
bool remove(const KeychainQuery& query);

// The folder of the file items, read from the environment on every call.
std::filesystem::path folder();

}  // namespace keychain
}  // namespace quorvel
