#pragma once
// The Friends widget's sections about the next time the student and the chosen friends
// are all free, and its large layout: the small section (the window as a big time, its
// day and length, and who it is with), the medium section (the window with a button that
// proposes meeting then, beside everybody's day), and the large layout (how many are free
// now, the first friend request, each friend's busy time today as a bar, and a last row
// that names the next common free time and proposes it).
//
//   VStack(0, HorizontalAlignment::leading, smallTogetherSection(view, view.nextCommonFree()))
//   VStack(0, HorizontalAlignment::leading, largeFriendsLayout(view, rows, window))

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view/views.h"
#include "widgets/social/friends_widget_view.h"

namespace quorvel {

// "12:30–14:00".
std::string windowRange(const FriendsWidgetView::CommonFree& window);
// The large layout's last line: "All free now · 12:30–14:00", "All free Tomorrow 09:00 · 09:00–10:00".
std::string allFreeText(const FriendsWidgetView& view, const FriendsWidgetView::CommonFree& window);
// A large row's status: "till 14:00", "all day", "busy · 11:00" or "busy".
std::string largeStateText(const FriendNow& state);

Views smallTogetherSection(const FriendsWidgetView& view, const std::optional<FriendsWidgetView::CommonFree>& window);
Views mediumTogetherSection(const FriendsWidgetView& view, const std::optional<FriendsWidgetView::CommonFree>& window);
Views largeFriendsLayout(const FriendsWidgetView& view, const std::vector<FriendNow>& rows,
                         const std::optional<FriendsWidgetView::CommonFree>& window);

}  // namespace quorvel
