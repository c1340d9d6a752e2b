#pragma once
// The friends tab: a header with the add-friend buttons, a mode bar (friends, free
// together, meetings) and the chosen mode's content; from 1000 pt wide, when anyone is
// in the friends store, the friend list beside the comparison, and from 1300 pt the
// meetings as a third pane. It applies the route it is given, reloads the friends when
// shown and every 20 s while shown, and opens the add-friend sheets.
//
//   FriendsScreen(model.friendsRoute.get())

#include "app/model/friends_route.h"
#include "platform/ui/view/view.h"

namespace quorvel {

View FriendsScreen(FriendsRoute route);

}  // namespace quorvel
