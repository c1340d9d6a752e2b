#pragma once
// The Today screen's card of friends free at this minute: an invitation to add a first
// friend, the one friend who is free, or a summary with overlapping avatars, a headline
// and a status line (nobody free, or two or more). Each form leads into the friends tab.
// Built afresh on every evaluation from the friends list, the friend directory and the
// app clock, all read from the app model in the environment.
//
//   FriendsStrip{}.body()

#include <string>
#include <vector>

#include "model/account.h"
#include "platform/ui/view/view.h"

namespace quorvel {

class AppModel;

struct FriendsStrip {
  // A friend and their availability now; made per evaluation, never stored.
  struct Info {
    Account acc;
    bool free = false;
    std::string window;
  };

  // The friends in stored order, with their availability at the clock's minute.
  static std::vector<Info> infos(const AppModel& model);

  View body() const;
};

}  // namespace quorvel
