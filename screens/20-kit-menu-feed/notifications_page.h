#pragma once
// The notification feed as one scrolling list, laid over the current tab while the app
// model's `feedOpen` is true: the header with "Mark all read" while anything is unread,
// the filter chips, the note that class reminders are not part of the feed, and the
// items under "Today" and "Earlier". A tap marks an item read and opens its target; a
// swipe towards the leading side removes it, and its context menu marks it read or
// unread or removes it. A swipe in from the leading edge closes the page.
//
//   if (model.feedOpen()) pages.push_back(NotificationsPage().transition(Transition::move(Edge::trailing)));

#include "platform/ui/view/view.h"

namespace quorvel {

View NotificationsPage();

// How far a row is dragged towards the leading side before it is removed on release,
// and before it stays open on its "Remove" button.
inline constexpr double feedRowRemovalDistance = 160;
inline constexpr double feedRowRevealDistance = 44;

}  // namespace quorvel
