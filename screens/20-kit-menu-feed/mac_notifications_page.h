#pragma once
// The notifications tab on every device: the page header (with "Mark all read" while
// anything is unread), a filter column with unread counts (above the feed on a page too
// narrow for both side by side), and the feed as a "Today" and an "Earlier" card, side
// by side where the width allows. A click marks a row read
// and opens its target; hovering a row, or its context menu, offers mark read or
// unread and remove. Each appearance asks the app model to reload the feed.
//
//   Tab{.value = "notifications", .title = "Notifications", .symbol = "bell", .content = MacNotificationsPage()}

#include <string>
#include <vector>

#include "platform/ui/view/view.h"
#include "screens/20-kit-menu-feed/notif_filter.h"
#include "stores/notif.h"

namespace quorvel {

View MacNotificationsPage();

// The unread items that `filter` lets through, whichever filter is selected.
int unreadCount(const std::vector<Notif>& items, NotifFilter filter);

}  // namespace quorvel
