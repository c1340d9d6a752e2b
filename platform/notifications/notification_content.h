#pragma once
// What a notification shows: its texts, sound, thread and the keys the app reads back
// when it is tapped, and, for a message from a person, who sent it in which
// conversation. Local requests and pushes carry it alike.
//
//   NotificationContent content{.title = "Ana", .subtitle = "Library", .body = "On my way"};

#include <optional>
#include <string>

#include "platform/foundation/json.h"

namespace quorvel {

enum class InterruptionLevel { passive, active, timeSensitive, critical };

// A notification shown as a message from a person in a conversation, as a notification
// service made it from a message intent (`updating` in message_intents.h).
struct CommunicationContext {
  struct Sender {
    std::string handle;
    std::string displayName;
    std::optional<std::string> customIdentifier{};
    // The sender's picture as it was downloaded (encoded image bytes); none without one.
    std::optional<std::string> imageBytes{};
    friend bool operator==(const Sender&, const Sender&) = default;
  };
  Sender sender;
  std::string conversationIdentifier;
  // The conversation's name (a meetup's place); none for one without a name.
  std::optional<std::string> groupName{};
  friend bool operator==(const CommunicationContext&, const CommunicationContext&) = default;
};

struct NotificationContent {
  std::string title{};
  std::string subtitle{};
  std::string body{};
  bool sound = false;
  InterruptionLevel interruptionLevel = InterruptionLevel::active;
  std::string threadIdentifier{};
  // A JSON object: the keys the app reads back when the notification is tapped.
  nlohmann::json userInfo = nlohmann::json::object();
  // Set when a notification service made the content a message from a person.
  std::optional<CommunicationContext> communication{};
  friend bool operator==(const NotificationContent&, const NotificationContent&) = default;
};

}  // namespace quorvel
