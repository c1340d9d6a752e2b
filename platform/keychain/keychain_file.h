#pragma once
// The keychain's fallback store: one file of mode 0600 per item in a private folder,
// replaced atomically so a reader sees the old secret or the new one. Owner-only items
// live in a folder of their own, whose name no escaped service name can take.

#include <optional>
#include <string>
#include <string_view>

#include "platform/keychain/keychain.h"

namespace quorvel::keychain::file {

bool save(const KeychainQuery& query, Access access, std::string_view secret);
std::optional<std::string> copy(const KeychainQuery& query, Access access);
bool remove(const KeychainQuery& query, Access access);

}  // namespace quorvel::keychain::file
