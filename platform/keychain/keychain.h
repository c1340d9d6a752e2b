#pragma once
// Generic-password items: one secret per service and account, kept apart from every
// other store of the app. Items live in the desktop's Secret Service when one is
// reachable with its default collection unlocked; otherwise each item is a file of mode
// 0600 in a private folder, `$XDG_CONFIG_HOME/quorvel/keychain/` (else
// `~/.config/quorvel/keychain/`), replaced atomically so a reader sees the old secret or
// the new one. An item written to a file while the service was away is still found, and
// moves into the service at its next save. Secrets are never logged.
//
//   KeychainQuery session{"app.quorvel.session", "default"};
//   keychain::save(session, sessionJson);
//   std::optional<std::string> stored = keychain::copy(session);

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

struct KeychainQuery {
  std::string service;
  std::string account;

  friend bool operator==(const KeychainQuery&, const KeychainQuery&) = default;
};

namespace keychain {

// Creates the item or replaces its secret; false when it could not be written.
bool save(const KeychainQuery& query, std::string_view secret);
// The secret; none for a missing or unreadable item.
std::optional<std::string> copy(const KeychainQuery& query);
// True when an item was there and is gone now.
bool remove(const KeychainQuery& query);

// The folder of the file items, read from the environment on every call.
std::filesystem::path folder();

}  // namespace keychain
}  // namespace quorvel
