#pragma once
// The chat summary of one meetup as the widgets read it from "quorvel.chatsummary.v1"
// (an object from meetup id to summary): the unread count and the last delivered
// message. "unread" is always written; the others only when present.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/date.h"

namespace quorvel {

struct WChatSummary {
  int unread = 0;
  std::optional<std::string> lastBody;
  std::optional<std::string> lastSender;  // the sender's account id
  std::optional<Date> lastAt;

  friend bool operator==(const WChatSummary&, const WChatSummary&) = default;
};

void to_json(nlohmann::ordered_json& value, const WChatSummary& summary);
void from_json(const nlohmann::ordered_json& value, WChatSummary& summary);

}  // namespace quorvel
