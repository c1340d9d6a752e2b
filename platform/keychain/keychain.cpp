#include "platform/keychain/keychain.h"

#include <cstdlib>

#include "platform/keychain/keychain_file.h"
#include "platform/keychain/keychain_secret_service.h"

namespace quorvel::keychain {

std::filesystem::path folder() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (configHome && *configHome) {
    base = configHome;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home ? home : "/") / ".config";
  }
  return base / "quorvel" / "keychain";
}

bool save(const KeychainQuery& query, std::string_view secret) {
  if (auto service = SecretServiceStore::reachable()) {
    if (service->save(query, secret)) {
      // A file copy from a session without the service is out of date now.
      file::remove(query);
      return true;
    }
    // The file written below is the item now; an older secret must not win over it.
    service->remove(query);
  }
  return file::save(query, secret);
}

std::optional<std::string> copy(const KeychainQuery& query) {
  if (auto service = SecretServiceStore::reachable()) {
    if (auto secret = service->copy(query)) return secret;
  }
  return file::copy(query);
}

bool remove(const KeychainQuery& query) {
  bool removed = false;
  if (auto service = SecretServiceStore::reachable()) removed = service->remove(query);
  return file::remove(query) || removed;
}

}  // namespace quorvel::keychain
