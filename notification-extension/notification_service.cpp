/*
 * Recognises a chat push and rebuilds its content as a message from the sender. The entry stores
 * the handler and the arrived content, then either answers at once or posts a task to the main
 * queue; that task loads the picture, builds and donates the intent and delivers the result. The
 * expiry may come from outside at any point of this. Each of these ways ends in `deliver`, where
 * the first call wins.
 */
#include "notification-extension/notification_service.h"

#include "platform/http/http_client.h"
#include "platform/notifications/message_intents.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/task.h"
#include "platform/url/url.h"

namespace quorvel {

namespace {

constexpr double avatarTimeoutSeconds = 8;
constexpr std::size_t avatarByteLimit = 2'000'000;

// The payload's value of `key` when it is a text.
std::optional<std::string> stringValue(const nlohmann::json& userInfo, const char* key) {
  const auto found = userInfo.find(key);
  if (found == userInfo.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace

struct NotificationService::ChatPush {
  std::string senderID;
  std::string senderName;
  std::string text;
  std::string place;
  std::string meetupID;
  std::optional<std::string> avatarURL;

  // None unless "kind" is "chat" exactly and the four other required keys are texts.
  static std::optional<ChatPush> read(const nlohmann::json& userInfo) {
    // An absent value compares unequal to "chat", so a missing kind and one that is not a text
    // fail this test as well.
    if (!userInfo.is_object() || stringValue(userInfo, "kind") != "chat") return std::nullopt;
    std::optional<std::string> senderID = stringValue(userInfo, "sender_id");
    if (!senderID) return std::nullopt;
    std::optional<std::string> senderName = stringValue(userInfo, "sender_name");
    if (!senderName) return std::nullopt;
    std::optional<std::string> message = stringValue(userInfo, "text");
    if (!message) return std::nullopt;
    std::optional<std::string> meetupID = stringValue(userInfo, "meetup_id");
    if (!meetupID) return std::nullopt;
    std::optional<std::string> avatarURL = stringValue(userInfo, "avatar_url");
    // An address that does not parse costs only the picture; the push still counts as a chat.
    if (avatarURL && !Url::parse(*avatarURL)) avatarURL.reset();
    return ChatPush{.senderID = std::move(*senderID),
                    .senderName = std::move(*senderName),
                    .text = std::move(*message),
                    .place = stringValue(userInfo, "place").value_or(""),
                    .meetupID = std::move(*meetupID),
                    .avatarURL = std::move(avatarURL)};
  }
};

// Claims the hand-over under the lock and makes it outside. `finished` is set before the handler
// runs, so a second caller returns early even while the first is still inside the handler.
void NotificationService::deliver(Fields& fields, const NotificationContent& content) {
  ContentHandler handler;
  {
    std::lock_guard guard(fields.lock);
    if (fields.finished) return;
    fields.finished = true;
    handler = fields.handler;
  }
  // Outside the lock: the handler may take its time, and must not block the other parties.
  if (handler) handler(content);
}

void NotificationService::didReceiveNotificationRequest(const NotificationRequest& request,
                                                        ContentHandler contentHandler) {
  {
    // Stored before the payload is looked at, because `deliver` takes the handler from the fields
    // and the expiry takes the fallback from there.
    std::lock_guard guard(fields->lock);
    fields->handler = std::move(contentHandler);
    fields->fallback = request.content;
  }
  std::optional<ChatPush> chat = ChatPush::read(request.content.userInfo);
  if (!chat) {
    deliver(*fields, request.content);
    return;
  }
  // Started on the extension's own queue whichever thread the push layer calls from.
  MainQueue::shared().post([request, chat = std::move(*chat), instance = fields]() mutable {
    // Let run on its own: nothing cancels the chat task, and the expiry does not wait for it.
    (void)Task::start(communicationTask(std::move(request), std::move(chat), std::move(instance)));
  });
}

void NotificationService::serviceExtensionTimeWillExpire() {
  std::optional<NotificationContent> fallback;
  {
    // The lock covers only the copy. `deliver` locks the same mutex, which is not recursive, so
    // calling it from inside this block would deadlock.
    std::lock_guard guard(fields->lock);
    fallback = fields->fallback;
  }
  // No fallback means that no request has come yet. Nothing is delivered then and `finished` stays
  // false, so a later request can still be answered.
  if (fallback) deliver(*fields, *fallback);
}

// The parameters are taken by value because the coroutine's frame must own them: the posted
// function that starts the task is gone while the task still waits.
Awaitable<void> NotificationService::communicationTask(NotificationRequest request, ChatPush push,
                                                       std::shared_ptr<Fields> instance) {
  // Holds up the rest for at most the avatar's time limit; with no picture the message is built
  // without one.
  const std::optional<std::string> avatar = co_await fetchAvatar(push.avatarURL);
  std::optional<IntentImage> image;
  if (avatar) image = IntentImage{.imageData = *avatar};
  Person sender{.personHandle = {.value = push.senderID, .type = PersonHandleType::unknown},
                .displayName = push.senderName,
                .image = image,
                .contactIdentifier = std::nullopt,
                .customIdentifier = push.senderID};
  std::optional<SpeakableString> groupName;
  // An empty place leaves the group name absent, while the subtitle below is set to the empty
  // text.
  if (!push.place.empty()) groupName = SpeakableString{.spokenPhrase = push.place};
  SendMessageIntent intent{.recipients = {},
                           .outgoingMessageType = OutgoingMessageType::outgoingMessageText,
                           .content = push.text,
                           .speakableGroupName = groupName,
                           .conversationIdentifier = "meetup-" + push.meetupID,
                           .serviceName = std::nullopt,
                           .sender = sender};
  if (image) intent.setImage(*image, "sender");
  const Interaction interaction{.intent = intent, .direction = InteractionDirection::incoming};
  // A refused donation changes nothing of what is shown.
  co_await bestEffort(interaction.donate());
  NotificationContent updated;
  try {
    // Works on the arrived content, so what the message does not replace, such as the sound and
    // the user info, is kept. If the intent is refused with `std::invalid_argument`, the arrived
    // content is delivered instead.
    updated = updating(request.content, intent);
  } catch (const std::invalid_argument&) {
    deliver(*instance, request.content);
    co_return;
  }
  // Set after `updating`, so the push's own texts decide what is shown, whatever title, subtitle
  // and body the content had.
  updated.title = push.senderName;
  updated.subtitle = push.place;
  updated.body = push.text;
  deliver(*instance, updated);
}

Awaitable<std::optional<std::string>> NotificationService::fetchAvatar(std::optional<std::string> url) {
  if (!url) co_return std::nullopt;
  const HttpRequest request{.method = "GET", .url = *url, .timeoutSeconds = avatarTimeoutSeconds};
  const std::optional<HttpResponse> response = co_await bestEffort(HttpClient::shared().send(request));
  // The limit itself is refused: 1,999,999 bytes pass and 2,000,000 do not. An empty body with
  // status 200 passes.
  if (!response || response->status != 200 || response->body.size() >= avatarByteLimit) co_return std::nullopt;
  co_return response->body;
}

}  // namespace quorvel
