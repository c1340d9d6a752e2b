#pragma once
// One friend: who they are and how much they share, their day beside the times both
// are free (the weekday chosen in a segmented picker, today at first), and "Remove
// Friend", "Report" and "Block". The friend comes from the friend directory; the sheet
// refreshes the friends while it is on screen.
//
//   FriendDetailSheet(friendID)

#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

View FriendDetailSheet(std::string friendID);

}  // namespace quorvel
