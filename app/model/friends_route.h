#pragma once
// Where the friends tab opens. The friends screen performs the one-shot requests
// (`openInvite`, `detail`, `invitation`, `scrollToSharing`) on arrival and writes the
// route back with them cleared; any other tab resets the route to the default.
//
//   model->showFriends({.mode = FriendsRoute::Mode::invitations, .invitation = meetupID});

#include <optional>
#include <string>

namespace quorvel {

struct FriendsRoute {
  enum class Mode { friends, free, invitations };

  Mode mode = Mode::friends;
  bool openInvite = false;
  std::optional<std::string> detail{};      // friend id whose detail opens
  std::optional<std::string> invitation{};  // meetup id whose invitation opens
  std::optional<int> day{};                 // the day free-together opens on
  bool scrollToSharing = false;

  friend bool operator==(const FriendsRoute&, const FriendsRoute&) = default;
};

}  // namespace quorvel
