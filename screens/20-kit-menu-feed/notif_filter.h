#pragma once
// The feed's filter (all items, or one kind) and the badge each kind of item wears:
// the vocabulary the notification feed pages share.
//
//   if (admits(NotifFilter::friends, item.type)) ...
//   const NotifBadgeStyle badge = notifBadgeStyle(NotifType::offer);   // tag on coral

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/color.h"
#include "stores/notif.h"

namespace quorvel {

enum class NotifFilter { all, free, friends, offer };

// "all", "free", "friends", "offer"; also the filter's identity.
std::string_view rawValue(NotifFilter filter);
std::optional<NotifFilter> notifFilter(std::string_view rawValue);
const std::vector<NotifFilter>& allNotifFilters();

// "All", "Free time", "Friends", "Offers".
std::string_view title(NotifFilter filter);
std::string_view emptyMessage(NotifFilter filter);
std::string_view symbol(NotifFilter filter);
// Every item for `all`, else the items of the filter's own kind.
bool admits(NotifFilter filter, NotifType type);

struct NotifBadgeStyle {
  DynamicColor fill;
  DynamicColor tint;
  std::string symbol;
};

NotifBadgeStyle notifBadgeStyle(NotifType type);

}  // namespace quorvel
