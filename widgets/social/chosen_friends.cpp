/*
 * Copies the ids out of a list of chosen friends, treating a missing list and an empty one alike.
 */
#include "widgets/social/chosen_friends.h"

namespace quorvel {

std::optional<std::vector<std::string>> selectedFriendIDs(const std::optional<std::vector<FriendEntity>>& people) {
  if (!people || people->empty()) return std::nullopt;
  std::vector<std::string> ids;
  for (const FriendEntity& person : *people) ids.push_back(person.id);
  return ids;
}

}  // namespace quorvel
