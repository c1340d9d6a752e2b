#pragma once
// The keychain's store on the desktop's Secret Service (over D-Bus, through libsecret).
// It is used only when the service answers and its default collection is unlocked, so
// no call ever waits for an unlock prompt; otherwise the keychain keeps its items in files.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keychain/keychain.h"

namespace quorvel::keychain {

class SecretServiceStore {
public:
  // None when no Secret Service with an unlocked default collection is reachable.
  static std::optional<SecretServiceStore> reachable();

  bool save(const KeychainQuery& query, Access access, std::string_view secret);
  std::optional<std::string> copy(const KeychainQuery& query, Access access);
  // True when an item was there and is gone now.
  bool remove(const KeychainQuery& query, Access access);

private:
  struct Connection;
  explicit SecretServiceStore(std::shared_ptr<Connection> connection) : connection(std::move(connection)) {}

  std::shared_ptr<Connection> connection;
};

}  // namespace quorvel::keychain
