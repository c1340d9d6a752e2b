/*
 * Turns a message intent into the communication details of a notification, and lets a hook refuse
 * the donation of an interaction. The sender and the conversation are required, while the picture
 * and the group name may be absent.
 */
#include "platform/notifications/message_intents.h"

#include <stdexcept>

namespace quorvel {

std::optional<IntentImage> SendMessageIntent::imageForParameterNamed(const std::string& parameterName) const {
  const auto found = parameterImages.find(parameterName);
  if (found == parameterImages.end()) return std::nullopt;
  return found->second;
}

Awaitable<void> Interaction::donate() const {
  // Without a hook, or when the hook returns a null exception, the donation succeeds.
  if (refuseDonations)
    if (std::exception_ptr refusal = refuseDonations()) std::rethrow_exception(refusal);
  co_return;
}

NotificationContent updating(const NotificationContent& content, const SendMessageIntent& intent) {
  // Checked before the sender is dereferenced below.
  if (!intent.sender) throw std::invalid_argument("a message intent without a sender cannot update a notification");
  if (intent.conversationIdentifier.empty())
    throw std::invalid_argument("a message intent without a conversation cannot update a notification");
  const Person& sender = *intent.sender;
  // A picture set on the intent for "sender" wins over the person's own image; with neither,
  // imageBytes stays empty.
  std::optional<IntentImage> picture = intent.imageForParameterNamed("sender");
  if (!picture) picture = sender.image;
  // Works on a copy, so the caller's content is unchanged; any earlier communication details are
  // replaced as a whole.
  NotificationContent updated = content;
  updated.communication = CommunicationContext{
      .sender = {.handle = sender.personHandle.value,
                 .displayName = sender.displayName,
                 .customIdentifier = sender.customIdentifier,
                 .imageBytes = picture ? std::optional<std::string>(picture->imageData) : std::nullopt},
      .conversationIdentifier = intent.conversationIdentifier,
      .groupName = intent.speakableGroupName ? std::optional<std::string>(intent.speakableGroupName->spokenPhrase)
                                             : std::nullopt};
  return updated;
}

}  // namespace quorvel
