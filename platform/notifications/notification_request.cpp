/*
 * Turns a notification request into JSON and back, and works out when a calendar trigger is next
 * due. The JSON library finds to_json and from_json by argument-dependent lookup, so they must
 * stay in the namespace of NotificationRequest. Unset optional parts are left out when writing,
 * and an absent key is read as unset, so both directions have to change together. A missing
 * required key makes reading throw.
 */
#include "platform/notifications/notification_request.h"

#include "platform/foundation/base64.h"
#include "platform/runtime/clock.h"
#include "platform/time/calendar.h"

namespace quorvel {

namespace {

nlohmann::json communicationJson(const CommunicationContext& communication) {
  const CommunicationContext::Sender& sender = communication.sender;
  // The library reads a list of pairs that each start with a string as an object, so the nested
  // braces give objects, not arrays.
  nlohmann::json value = {{"sender", {{"handle", sender.handle}, {"displayName", sender.displayName}}},
                          {"conversationIdentifier", communication.conversationIdentifier}};
  if (sender.customIdentifier) value["sender"]["customIdentifier"] = *sender.customIdentifier;
  // Picture bytes are seldom valid UTF-8, which JSON text requires, so they are stored as base64.
  if (sender.imageBytes) value["sender"]["image"] = base64::encode(*sender.imageBytes);
  if (communication.groupName) value["groupName"] = *communication.groupName;
  return value;
}

// Only an absent key gives none; a key that is present but holds null or a number throws.
std::optional<std::string> optionalText(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  return found->get<std::string>();
}

CommunicationContext communicationFrom(const nlohmann::json& value) {
  const nlohmann::json& sender = value.at("sender");
  std::optional<std::string> image;
  // No picture is fine, but one that cannot be decoded rejects the whole request.
  if (const std::optional<std::string> encoded = optionalText(sender, "image")) {
    image = base64::decode(*encoded);
    if (!image) throw std::invalid_argument("sender image");
  }
  return {.sender = {.handle = sender.at("handle").get<std::string>(),
                     .displayName = sender.at("displayName").get<std::string>(),
                     .customIdentifier = optionalText(sender, "customIdentifier"),
                     .imageBytes = std::move(image)},
          .conversationIdentifier = value.at("conversationIdentifier").get<std::string>(),
          .groupName = optionalText(value, "groupName")};
}

}  // namespace

std::optional<Date> CalendarTrigger::nextTriggerDate() const {
  const std::optional<Date> date = Calendar::current().date(year, month, day, hour, minute);
  // A minute equal to now counts as passed: at exactly 12:00 a trigger for 12:00 gives none and
  // one for 12:01 gives its date.
  if (!date || *date <= Clock::shared().now()) return std::nullopt;
  return date;
}

void to_json(nlohmann::json& value, const NotificationRequest& request) {
  // The level is stored as its position in the enum, from passive as 0 to critical as 3, so
  // reordering the enumerators would change what stored requests mean.
  value = {{"identifier", request.identifier},
           {"title", request.content.title},
           {"body", request.content.body},
           {"sound", request.content.sound},
           {"interruptionLevel", static_cast<int>(request.content.interruptionLevel)},
           {"threadIdentifier", request.content.threadIdentifier},
           {"userInfo", request.content.userInfo}};
  if (!request.content.subtitle.empty()) value["subtitle"] = request.content.subtitle;
  if (request.content.communication) value["communication"] = communicationJson(*request.content.communication);
  if (const auto& trigger = request.trigger)
    value["trigger"] = {trigger->year, trigger->month, trigger->day, trigger->hour, trigger->minute};
}

void from_json(const nlohmann::json& value, NotificationRequest& request) {
  request.identifier = value.at("identifier").get<std::string>();
  request.content.title = value.at("title").get<std::string>();
  request.content.subtitle = value.value("subtitle", std::string());
  request.content.body = value.at("body").get<std::string>();
  request.content.sound = value.at("sound").get<bool>();
  const int level = value.at("interruptionLevel").get<int>();
  // Checked before the cast, so a stored 4 or -1 throws and never becomes a level without a name.
  if (level < 0 || level > static_cast<int>(InterruptionLevel::critical)) throw std::out_of_range("interruption level");
  request.content.interruptionLevel = static_cast<InterruptionLevel>(level);
  request.content.threadIdentifier = value.at("threadIdentifier").get<std::string>();
  request.content.userInfo = value.at("userInfo");
  if (!request.content.userInfo.is_object()) throw std::invalid_argument("user info");
  // The target may already hold values, so this and the trigger are cleared first; otherwise an
  // absent key would leave the old one in place.
  request.content.communication.reset();
  if (const auto communication = value.find("communication"); communication != value.end())
    request.content.communication = communicationFrom(*communication);
  request.trigger.reset();
  if (const auto trigger = value.find("trigger"); trigger != value.end()) {
    // The order is the one to_json writes: [2025, 3, 10, 8, 50] is 10 March 2025, 08:50. Fewer
    // than five numbers throw.
    const auto parts = trigger->get<std::array<int, 5>>();
    request.trigger = CalendarTrigger{parts[0], parts[1], parts[2], parts[3], parts[4]};
  }
}

}  // namespace quorvel
