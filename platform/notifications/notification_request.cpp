#include "platform/notifications/notification_request.h"

#include "platform/runtime/clock.h"
#include "platform/time/calendar.h"

namespace quorvel {

std::optional<Date> CalendarTrigger::nextTriggerDate() const {
  const std::optional<Date> date = Calendar::current().date(year, month, day, hour, minute);
  if (!date || *date <= Clock::shared().now()) return std::nullopt;
  return date;
}

void to_json(nlohmann::json& value, const NotificationRequest& request) {
  value = {{"identifier", request.identifier},
           {"title", request.content.title},
           {"body", request.content.body},
           {"sound", request.content.sound},
           {"interruptionLevel", static_cast<int>(request.content.interruptionLevel)},
           {"threadIdentifier", request.content.threadIdentifier},
           {"userInfo", request.content.userInfo}};
  if (const auto& trigger = request.trigger)
    value["trigger"] = {trigger->year, trigger->month, trigger->day, trigger->hour, trigger->minute};
}

void from_json(const nlohmann::json& value, NotificationRequest& request) {
  request.identifier = value.at("identifier").get<std::string>();
  request.content.title = value.at("title").get<std::string>();
  request.content.body = value.at("body").get<std::string>();
  request.content.sound = value.at("sound").get<bool>();
  const int level = value.at("interruptionLevel").get<int>();
  if (level < 0 || level > static_cast<int>(InterruptionLevel::critical)) throw std::out_of_range("interruption level");
  request.content.interruptionLevel = static_cast<InterruptionLevel>(level);
  request.content.threadIdentifier = value.at("threadIdentifier").get<std::string>();
  request.content.userInfo = value.at("userInfo");
  if (!request.content.userInfo.is_object()) throw std::invalid_argument("user info");
  request.trigger.reset();
  if (const auto trigger = value.find("trigger"); trigger != value.end()) {
    const auto parts = trigger->get<std::array<int, 5>>();
    request.trigger = CalendarTrigger{parts[0], parts[1], parts[2], parts[3], parts[4]};
  }
}

}  // namespace quorvel
