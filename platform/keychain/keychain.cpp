#include "platform/keychain/keychain.h"

#include <cstdlib>

#include "platform/keychain/keychain_file.h"
#include "platform/keychain/keychain_secret_service.h"
#include "platform/keychain/owner_key.h"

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

namespace {

bool saveAs(const KeychainQuery& query, Access access, std::string_view secret) {
  // One item per service and account: the other kind of item goes.
  const Access other = access == Access::always ? Access::afterOwnerAuthenticated : Access::always;
  if (auto service = SecretServiceStore::reachable()) {
    service->remove(query, other);
    if (service->save(query, access, secret)) {
      // A file copy from a session without the service is out of date now.
      file::remove(query, access);
      file::remove(query, other);
      return true;
    }
    // The file written below is the item now; an older secret must not win over it.
    service->remove(query, access);
  }
  file::remove(query, other);
  return file::save(query, access, secret);
}

std::optional<std::string> copyOf(const KeychainQuery& query, Access access) {
  if (auto service = SecretServiceStore::reachable()) {
    if (auto secret = service->copy(query, access)) return secret;
  }
  return file::copy(query, access);
}

}  // namespace

std::optional<OwnerOnlyAccess> ownerOnlyAccess(DeviceOwnerAuthentication& owner) {
  if (!owner.canEvaluatePolicy()) return std::nullopt;
  return OwnerOnlyAccess();
}

bool save(const KeychainQuery& query, std::string_view secret) { return saveAs(query, Access::always, secret); }

bool save(const KeychainQuery& query, std::string_view secret, OwnerOnlyAccess) {
  const std::optional<std::string> sealed = owner::sealed(secret);
  return sealed && saveAs(query, Access::afterOwnerAuthenticated, *sealed);
}

bool prepareOwnerOnlyItems(const AuthContext& context) { return owner::prepare(context); }

std::optional<std::string> copy(const KeychainQuery& query, const AuthContext* context) {
  if (auto secret = copyOf(query, Access::always)) return secret;
  if (!context) return std::nullopt;
  std::optional<std::string> stored = copyOf(query, Access::afterOwnerAuthenticated);
  if (!stored || owner::isSealed(*stored)) return stored ? owner::opened(*stored, *context) : std::nullopt;
  // In plain text from a version that did not seal them: sealed now that it was read.
  if (const std::optional<std::string> sealed = owner::sealed(*stored))
    saveAs(query, Access::afterOwnerAuthenticated, *sealed);
  return stored;
}

bool remove(const KeychainQuery& query) {
  bool removed = false;
  if (auto service = SecretServiceStore::reachable()) {
    removed = service->remove(query, Access::always);
    removed = service->remove(query, Access::afterOwnerAuthenticated) || removed;
  }
  removed = file::remove(query, Access::always) || removed;
  return file::remove(query, Access::afterOwnerAuthenticated) || removed;
}

}  // namespace quorvel::keychain
