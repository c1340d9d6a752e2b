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

// A feed group: "Today" or "Earlier" and its items.
struct FeedSection {
  std::string title;
  std::vector<Notif> items;
  friend bool operator==(const FeedSection&, const FeedSection&) = default;
};

// "Today" then "Earlier", by each item's stored flag, in store order, without empty
// sections, of the items `filter` lets through.
std::vector<FeedSection> feedSections(const std::vector<Notif>& items, NotifFilter filter);

}  // namespace quorvel
