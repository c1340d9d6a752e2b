#pragma once
// The Friends widget's lists of who is free now: the small list (a count of the free and
// up to three rows with the time each state ends) and the medium layout (the heading,
// the avatars and one sentence on the left; up to three rows, or the first friend
// request, on the right). The frame hands them their rows and places what they return.
//
//   VStack(0, HorizontalAlignment::leading, smallFreeNowList(view, rows))
//   HStack(16, VerticalAlignment::top, mediumNowLayout(view, accounts))

#include <vector>

#include "model/account.h"
#include "platform/ui/view/views.h"
#include "widgets/data/quor_entry.h"
#include "widgets/social/friends_widget_view.h"

namespace quorvel {

// "Friends", counting the friend requests and the meetup invitations that wait for an answer.
View friendsHeading(const FriendsWidgetView& view);
// The small row's trailing text: the end of a free time ("14:05", "all day") or of a busy one ("till 09:30", "busy").
std::string smallStateText(const FriendNow& state);

Views smallFreeNowList(const FriendsWidgetView& view, const std::vector<FriendNow>& rows);
Views mediumNowLayout(const FriendsWidgetView& view, const std::vector<Account>& accounts);

}  // namespace quorvel
