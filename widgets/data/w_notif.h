#pragma once
// One entry of the app's notification feed as the widgets decode it from
// "quorvel.notifications.v1"; the feed record's other keys are ignored.
//
//   const std::string age = notif.agoText(entry.date);   // "5 min ago"

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/date.h"

namespace quorvel {

struct WNotif {
  // Any other text is a decoding error.
  enum class Kind { free, friends, offer };

  std::string id;
  Kind type = Kind::free;
  std::string text;
  // The age text the app wrote, shown as stored when there is no `createdAt`.
  std::string ago;
  bool read = false;
  std::optional<Date> createdAt;

  // How long before `reference` the entry came: "Just now", "5 min ago", "3h ago", "Yesterday", "4 days ago".
  std::string agoText(Date reference) const;

  friend bool operator==(const WNotif&, const WNotif&) = default;
};

void to_json(nlohmann::ordered_json& value, const WNotif& notif);
void from_json(const nlohmann::ordered_json& value, WNotif& notif);

}  // namespace quorvel
