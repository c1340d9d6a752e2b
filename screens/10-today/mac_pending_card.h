#pragma once
// The "Pending" card of the wide home dashboard: meetup invitations to answer, meetups
// with unread chat messages and unread feed notifications, or "All caught up". Its rows
// are computed from the app model in the environment on every draw; `notifications` is
// the plan's count of feed rows listed one by one.
//
//   MacPendingCard{.notifications = plan.notifications}.body()

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view/view.h"

namespace quorvel {

class AppModel;

struct MacPendingCard {
  // One row; the six fields from `icon` to `titleLines` are the row's `MacRow`.
  struct Item {
    std::string id;
    std::string icon;
    std::string title;
    std::string subtitle;
    DynamicColor accent = Color::black();
    std::optional<std::string> badge;
    int titleLines = 1;
    std::function<void()> action;
  };

  int notifications = 1;

  // Invitations, then chats (together at most 6 when there are 7 or more), then the feed rows.
  std::vector<Item> items(AppModel& model) const;
  View body() const;
};

}  // namespace quorvel
