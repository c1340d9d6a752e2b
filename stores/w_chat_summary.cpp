/*
 * Converts a chat summary to and from JSON, leaving absent optional fields out of the object.
 */
#include "stores/w_chat_summary.h"

#include "model/json_fields.h"

namespace quorvel {

void to_json(nlohmann::ordered_json& value, const WChatSummary& summary) {
  // Assigning a fresh object drops whatever the value held before, so no old optional field
  // survives.
  value = nlohmann::ordered_json{{"unread", summary.unread}};
  json::putIfPresent(value, "lastBody", summary.lastBody);
  json::putIfPresent(value, "lastSender", summary.lastSender);
  if (summary.lastAt) value["lastAt"] = json::dateValue(*summary.lastAt);
}

void from_json(const nlohmann::ordered_json& value, WChatSummary& summary) {
  json::requireObject(value, "a chat summary");
  // The new summary is complete before it is assigned, so when a field reader throws, the caller's
  // summary keeps its old contents.
  summary = WChatSummary{json::requireInteger(value, "unread"), json::optionalText(value, "lastBody"),
                         json::optionalText(value, "lastSender"), json::optionalDate(value, "lastAt")};
}

}  // namespace quorvel
