/*
 * Maps a service, account and access kind to a path and does plain POSIX file work on it. Saving,
 * reading and removing build that path through the same escaping, so an item is found again under
 * the names it was saved with. A save makes the folders first, writes a temporary file beside the
 * target, and renames it over the item only once the bytes are synced and the descriptor is
 * closed.
 */
#include "platform/keychain/keychain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace quorvel::keychain::file {

namespace {

// Service and account become one path segment each; anything but letters, digits,
// '-', '_' and inner dots is written as %XX, so no name can reach outside the folder.
std::string escapedName(std::string_view name) {
  static constexpr char hexDigits[] = "0123456789ABCDEF";
  std::string escaped;
  for (std::size_t index = 0; index < name.size(); ++index) {
    const unsigned char character = static_cast<unsigned char>(name[index]);
    // A slash becomes "%2F", and ".." becomes "%2E." because only its first dot is escaped, which
    // is enough to keep it from naming the parent folder.
    const bool plain =
        std::isalnum(character) || character == '-' || character == '_' || (character == '.' && index > 0);
    if (plain) {
      escaped += static_cast<char>(character);
    } else {
      escaped += '%';
      escaped += hexDigits[character >> 4];
      escaped += hexDigits[character & 0xF];
    }
  }
  // An empty name still needs a segment; a lone "%" is free, since every other '%' is followed by
  // two hex digits.
  return escaped.empty() ? "%" : escaped;
}

// Escaped names never begin with a dot.
constexpr const char* ownerOnlyFolder = ".owner-only";

std::filesystem::path itemPath(const KeychainQuery& query, Access access) {
  const std::filesystem::path base = access == Access::always ? folder() : folder() / ownerOnlyFolder;
  return base / escapedName(query.service) / escapedName(query.account);
}

bool makePrivateFolders(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) return false;
  // Walks from the item's folder up to and including folder(), so `path` must lie inside it for
  // the loop to meet its end.
  for (auto current = path; current != folder().parent_path(); current = current.parent_path())
    ::chmod(current.c_str(), 0700);
  return true;
}

bool writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool save(const KeychainQuery& query, Access access, std::string_view secret) {
  const std::filesystem::path path = itemPath(query, access);
  if (!makePrivateFolders(path.parent_path())) return false;
  // The leading dot keeps the temporary name apart from every escaped account, and the shared
  // folder keeps the rename within one file system.
  const std::filesystem::path temporary =
      path.parent_path() / ("." + path.filename().string() + "." + std::to_string(std::random_device{}()));
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) return false;
  const bool written = writeAll(descriptor, secret) && ::fsync(descriptor) == 0;
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> copy(const KeychainQuery& query, Access access) {
  const int descriptor = ::open(itemPath(query, access).c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  std::string secret;
  char buffer[4096];
  ssize_t count = 0;
  while ((count = ::read(descriptor, buffer, sizeof buffer)) > 0)
    secret.append(buffer, static_cast<std::size_t>(count));
  ::close(descriptor);
  // Zero marks the end of the file, so an empty file gives an empty secret, not none.
  if (count < 0) return std::nullopt;
  return secret;
}

bool remove(const KeychainQuery& query, Access access) { return ::unlink(itemPath(query, access).c_str()) == 0; }

}  // namespace quorvel::keychain::file
