#include "screens/18-meetups/account_for_user.h"

#include <cstdint>

#include "model/friend_directory.h"
#include "model/subject_color.h"

namespace quorvel {

namespace {

// FNV-1a, 32 bits, over the id's UTF-8 bytes.
std::uint32_t fnv1a(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char byte : text) {
    hash ^= byte;
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

Account accountForUser(const std::string& id, const std::string& name) {
  Account known = FriendDirectory::shared().account(id);
  // Only an empty email together with the name "Friend" counts as unknown; a friend really called
  // that but with an email is returned.
  if (!(known.email.empty() && known.name == "Friend")) return known;
  Account standIn{.id = id, .name = name};
  standIn.color = id.empty() ? SubjectColor::amber : allSubjectColors[fnv1a(id) % allSubjectColors.size()];
  return standIn;
}

}  // namespace quorvel
