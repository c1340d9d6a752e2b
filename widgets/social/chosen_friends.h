#pragma once
// The friends a Friends or Free together widget was set up to show, as its configuration
// names them.
//
//   const std::optional<std::vector<std::string>> ids = selectedFriendIDs(config.people.value);

#include <optional>
#include <string>
#include <vector>

#include "intents/widget_entities.h"

namespace quorvel {

// The chosen ids in their chosen order; none when nothing, or an empty list, is chosen.
std::optional<std::vector<std::string>> selectedFriendIDs(const std::optional<std::vector<FriendEntity>>& people);

}  // namespace quorvel
