#pragma once
// One item of the in-app notification feed, with its ready-made sentence, age label and
// where a tap leads. The feed is stored as a JSON array under "quorvel.notifications.v1",
// which the widgets read ("id", "type", "text", "ago", "read", "createdAt").
//
// A target is an object with exactly one member named after its case:
//   {"friends": {"detail": "<user id>", "free": false}}, {"calendar": {"date": "2025-03-10"}}, {"kit": {}}

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/date.h"

namespace quorvel {

enum class NotifType { free, friends, offer };

struct NotifTarget {
  struct Today {
    bool free = false;  // open the free-time focus of the today screen
    friend bool operator==(const Today&, const Today&) = default;
  };
  struct Friends {
    std::optional<std::string> detail;  // the friend whose detail opens
    bool free = false;                  // the free-time view instead of the list
    std::optional<int> day;
    friend bool operator==(const Friends&, const Friends&) = default;
  };
  struct Invitation {
    std::string id;  // the meetup
    friend bool operator==(const Invitation&, const Invitation&) = default;
  };
  struct Calendar {
    std::string date;  // day key
    friend bool operator==(const Calendar&, const Calendar&) = default;
  };
  struct Kit {
    friend bool operator==(const Kit&, const Kit&) = default;
  };

  std::variant<Today, Friends, Invitation, Calendar, Kit> destination = Today{};

  friend bool operator==(const NotifTarget&, const NotifTarget&) = default;
};

struct Notif {
  std::string id;  // the backend row's UUID, lower case
  NotifType type = NotifType::friends;
  std::string text;
  std::string ago;     // fixed when the item was built
  bool today = false;  // created on the day the item was built
  bool read = false;
  NotifTarget target;
  std::optional<Date> createdAt;

  friend bool operator==(const Notif&, const Notif&) = default;
};

void to_json(nlohmann::ordered_json& value, NotifType type);
void to_json(nlohmann::ordered_json& value, const NotifTarget& target);
void from_json(const nlohmann::ordered_json& value, NotifTarget& target);
void to_json(nlohmann::ordered_json& value, const Notif& item);
void from_json(const nlohmann::ordered_json& value, Notif& item);

}  // namespace quorvel
