#pragma once
// Files only the service's own user may read: stored objects (student cards
// among them), the outbox and the secrets. Folders are made 0700 and files
// 0600 whatever the process umask says.
//
//   createPrivateFolders(root / bucket / "a1b2");
//   writePrivateFile(root / bucket / "a1b2" / "front.jpg", bytes);

#include <filesystem>
#include <string_view>

namespace quorvel::server {

// Makes the missing folders of `folder`, each 0700; folders that exist keep their mode.
void createPrivateFolders(const std::filesystem::path& folder);
// Writes (or replaces) the file with mode 0600; throws std::runtime_error when it cannot.
void writePrivateFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace quorvel::server
