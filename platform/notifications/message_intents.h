#pragma once
// The platform's messaging intents, as far as a notification service uses them to show
// a push as a message from a person in a conversation: the person who sent it, the
// send-message intent with its conversation, the interaction that donates it, and the
// content updated from the intent.
//
//   Person sender{.personHandle = {.value = id}, .displayName = name, .customIdentifier = id};
//   SendMessageIntent intent{.content = text, .conversationIdentifier = "meetup-" + meetupID, .sender = sender};
//   Interaction interaction{.intent = intent, .direction = InteractionDirection::incoming};
//   co_await interaction.donate();
//   NotificationContent shown = updating(content, intent);   // throws for an intent it cannot show

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/notification_content.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

// A picture made from encoded image bytes.
struct IntentImage {
  std::string imageData;
  friend bool operator==(const IntentImage&, const IntentImage&) = default;
};

enum class PersonHandleType { unknown, emailAddress, phoneNumber };

struct PersonHandle {
  std::string value;
  PersonHandleType type = PersonHandleType::unknown;
  friend bool operator==(const PersonHandle&, const PersonHandle&) = default;
};

struct Person {
  PersonHandle personHandle;
  std::string displayName;
  std::optional<IntentImage> image{};
  std::optional<std::string> contactIdentifier{};
  std::optional<std::string> customIdentifier{};
  friend bool operator==(const Person&, const Person&) = default;
};

struct SpeakableString {
  std::string spokenPhrase;
  friend bool operator==(const SpeakableString&, const SpeakableString&) = default;
};

enum class OutgoingMessageType { unknown, outgoingMessageText, outgoingMessageAudio };

struct SendMessageIntent {
  std::vector<Person> recipients{};
  OutgoingMessageType outgoingMessageType = OutgoingMessageType::unknown;
  std::string content{};
  std::optional<SpeakableString> speakableGroupName{};
  std::string conversationIdentifier{};
  std::optional<std::string> serviceName{};
  std::optional<Person> sender{};

  // A picture for one of the intent's parameters ("sender"), which shows in its place.
  void setImage(IntentImage image, const std::string& parameterName) {
    parameterImages[parameterName] = std::move(image);
  }
  std::optional<IntentImage> imageForParameterNamed(const std::string& parameterName) const;

  std::map<std::string, IntentImage> parameterImages{};
  friend bool operator==(const SendMessageIntent&, const SendMessageIntent&) = default;
};

enum class InteractionDirection { unspecified, outgoing, incoming };

struct Interaction {
  SendMessageIntent intent;
  InteractionDirection direction = InteractionDirection::unspecified;

  // Tells the system of the conversation. Fails when the donation is refused
  // (`refuseDonations`).
  Awaitable<void> donate() const;

  // Tests make every donation of the process fail with this error while it is set.
  static inline std::function<std::exception_ptr()> refuseDonations{};
};

NotificationContent updating(const NotificationContent& content, const SendMessageIntent& intent);

}  // namespace quorvel
