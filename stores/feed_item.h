#pragma once
// Building feed items from backend notification rows, and the texts inside them:
//
//   feedItem(row, now)            -> "Ana invited you to meet at Café, Monday 3 Mar · 18:30"
//   agoText(created, now)         -> "Just now", "5 min ago", "2h ago", "Yesterday", "3 days ago"
//   classChangeText(payload, "Ana") -> "Ana changed Maths on Mon, Mar 3: 09:00–10:00 → 10:00–11:00"

#include <optional>
#include <string>
#include <string_view>

#include "model/notification_row.h"
#include "platform/foundation/date.h"
#include "stores/notif.h"

namespace quorvel {

// The item of a row, or none for a row the feed does not show (an unknown or missing
// kind, a class change without a valid day key). The app model calls it `itemFromRow`.
std::optional<Notif> feedItem(const NotificationRow& row, Date now);
std::string agoText(Date createdAt, Date now);
std::string classChangeText(const NotificationPayload& payload, std::string_view name);
// ISO 8601 with fractional seconds, else without; none when both fail or there is no text.
std::optional<Date> parseTimestamp(const std::optional<std::string>& text);

}  // namespace quorvel
