#pragma once
// The keychain's fallback store: one file of mode 0600 per item in a private folder,
// replaced atomically so a reader sees the old secret or the new one.

#include <optional>
#include <string>
#include <string_view>

#include "platform/keychain/keychain.h"

namespace quorvel::keychain::file {

bool save(const KeychainQuery& query, std::string_view secret);
std::optional<std::string> copy(const KeychainQuery& query);
bool remove(const KeychainQuery& query);

}  // namespace quorvel::keychain::file
