/*
 * Turns a notification's JSON into a typed destination, or none. The kind picks the branch, and
 * the branch reads the one value it needs through a helper that treats absent, empty and non-text
 * values alike. Meetup and friend identifiers are lower-cased on the way, while exam identifiers
 * and dates keep their spelling.
 */
#include "services/notifications/notification_route.h"

#include "platform/text/case_mapping.h"

namespace quorvel {

namespace {

// A present, non-empty text, unchanged.
std::optional<std::string> textValue(const std::string& key, const nlohmann::json& userInfo) {
  if (!userInfo.is_object()) return std::nullopt;
  const auto found = userInfo.find(key);
  // The order matters: get_ref throws on a value of another type, so the string test must come
  // before it.
  if (found == userInfo.end() || !found->is_string() || found->get_ref<const std::string&>().empty())
    return std::nullopt;
  return found->get<std::string>();
}

}  // namespace

std::optional<std::string> notificationStringValue(const std::string& key, const nlohmann::json& userInfo) {
  const std::optional<std::string> value = textValue(key, userInfo);
  if (!value) return std::nullopt;
  return text::lowercased(*value);
}

std::optional<NotificationRoute> parseNotificationRoute(const nlohmann::json& userInfo) {
  if (!userInfo.is_object()) return std::nullopt;
  const auto kindValue = userInfo.find("kind");
  if (kindValue == userInfo.end() || !kindValue->is_string()) return std::nullopt;
  // A reference into userInfo, which stays unchanged while the branches compare it.
  const std::string& kind = kindValue->get_ref<const std::string&>();
  if (kind == "chat") {
    if (auto meetup = notificationStringValue("meetup_id", userInfo))
      return NotificationRoute{NotificationRoute::Chat{*meetup}};
    return std::nullopt;
  }
  if (kind == "meetup" || kind == "meetup_response" || kind == "meetup_reminder") {
    if (auto meetup = notificationStringValue("meetup_id", userInfo))
      return NotificationRoute{NotificationRoute::Meetup{*meetup}};
    return std::nullopt;
  }
  // A sender identifier is ignored here, so the friend is left unset.
  if (kind == "invite") return NotificationRoute{NotificationRoute::Friend{}};
  // The identifier is optional: without a usable "from_id" the route still exists, with no friend
  // in it.
  if (kind == "accepted")
    return NotificationRoute{NotificationRoute::Friend{notificationStringValue("from_id", userInfo)}};
  if (kind == "exam_reminder") {
    // Read without lower-casing, so "E-9" stays "E-9".
    if (auto exam = textValue("exam_id", userInfo)) return NotificationRoute{NotificationRoute::Exam{*exam}};
    return std::nullopt;
  }
  if (kind == "class_reminder") return NotificationRoute{NotificationRoute::ClassReminder{}};
  if (kind == "class_change") {
    if (auto date = textValue("date", userInfo)) return NotificationRoute{NotificationRoute::ClassChange{*date}};
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace quorvel
