#pragma once
// Where a tapped notification leads, read from its user info: pushes written by the
// backend and the app's own reminders use the same keys ("kind", "meetup_id",
// "from_id", "exam_id", "date"). The app model opens the route.
//
//   if (std::optional<NotificationRoute> route = parseNotificationRoute(notification.request.content.userInfo))
//     model.openNotificationRoute(*route);

#include <optional>
#include <string>
#include <variant>

#include "platform/foundation/json.h"

namespace quorvel {

struct NotificationRoute {
  struct Chat {
    std::string meetupID;
    friend bool operator==(const Chat&, const Chat&) = default;
  };
  struct Meetup {
    std::string meetupID;
    friend bool operator==(const Meetup&, const Meetup&) = default;
  };
  struct Friend {
    std::optional<std::string> friendID;
    friend bool operator==(const Friend&, const Friend&) = default;
  };
  struct Exam {
    std::string examID;
    friend bool operator==(const Exam&, const Exam&) = default;
  };
  struct ClassChange {
    std::string date;
    friend bool operator==(const ClassChange&, const ClassChange&) = default;
  };
  struct ClassReminder {
    friend bool operator==(const ClassReminder&, const ClassReminder&) = default;
  };

  std::variant<Chat, Meetup, Friend, Exam, ClassChange, ClassReminder> destination;
  friend bool operator==(const NotificationRoute&, const NotificationRoute&) = default;
};

// The route of a notification's user info, or none for an unknown or missing "kind"
// (compared exactly) or a missing identifier the kind needs. Pure.
std::optional<NotificationRoute> parseNotificationRoute(const nlohmann::json& userInfo);

// The value of `key` in lower case; none when it is absent, not a text, or empty.
std::optional<std::string> notificationStringValue(const std::string& key, const nlohmann::json& userInfo);

}  // namespace quorvel
