#pragma once
// A local notification request as the app builds it: identifier, content and an
// optional calendar trigger, and what the centre hands back once it was delivered.
//
//   NotificationRequest request{.identifier = "quorvel.reminder.x",
//                               .content = {.title = "Physics", .body = "in 10 minutes",
//                                           .interruptionLevel = InterruptionLevel::timeSensitive},
//                               .trigger = CalendarTrigger{2025, 3, 10, 8, 50}};

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/date.h"
#include "platform/foundation/json.h"
#include "platform/notifications/authorization_status.h"
#include "platform/notifications/notification_content.h"

namespace quorvel {

// A local wall-clock minute in the current calendar, so a daylight-saving change
// between now and then does not move it. It does not repeat.
struct CalendarTrigger {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  friend bool operator==(const CalendarTrigger&, const CalendarTrigger&) = default;

  // The instant it names in the current calendar while that is still ahead of the
  // clock's now; none once it has passed (or for a minute that does not exist).
  std::optional<Date> nextTriggerDate() const;
};

struct NotificationRequest {
  std::string identifier;
  NotificationContent content{};
  // None: delivered as soon as it arrives (a push).
  std::optional<CalendarTrigger> trigger{};
  friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

struct DeliveredNotification {
  NotificationRequest request;
  Date date;
  friend bool operator==(const DeliveredNotification&, const DeliveredNotification&) = default;
};

// How a notification that arrives in the foreground is shown, with the platform's raw bits.
struct PresentationOptions {
  static constexpr std::uint32_t badge = 1;
  static constexpr std::uint32_t sound = 2;
  static constexpr std::uint32_t list = 8;
  static constexpr std::uint32_t banner = 16;
  std::uint32_t raw = 0;
  bool contains(std::uint32_t option) const { return (raw & option) != 0; }
  friend bool operator==(const PresentationOptions&, const PresentationOptions&) = default;
};

void to_json(nlohmann::json& value, const NotificationRequest& request);
void from_json(const nlohmann::json& value, NotificationRequest& request);

}  // namespace quorvel
