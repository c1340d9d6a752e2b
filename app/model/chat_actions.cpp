/*
 * Runs the meetup chats: opening and paging, catching up, sending with retry, and taking in live
 * messages. The chat store holds the threads, and the coroutines here change it around their calls
 * to the service. A message being sent enters the store first under a local id and is then
 * confirmed, marked failed or taken out according to the reply. The member functions at the end
 * mostly pass the work on to free coroutines that share ownership of the model.
 */
#include "app/model/app_model.h"

#include <algorithm>
#include <set>

#include "app/model/backend_timestamp.h"
#include "app/model/session_read.h"
#include "backend/auth_service.h"
#include "backend/meetup_chat_records.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/clock.h"
#include "platform/text/case_mapping.h"
#include "platform/text/splitting.h"
#include "stores/chat_message.h"
#include "stores/meetup_chat_store.h"

namespace quorvel {

namespace {

constexpr int pageSize = 40;
constexpr double refusalToastSeconds = 3.4;
constexpr double closedChatToastSeconds = 3.0;

// A full page says the service may hold older messages.
OlderMessages olderMessagesBeyond(const std::vector<MeetupMessageRow>& page) {
  // 40 rows mean more may follow, 39 mean the end. When exactly 40 exist, one further request
  // finds an empty page and settles it.
  return page.size() >= pageSize ? OlderMessages::mayExist : OlderMessages::none;
}

// Ids are lower-cased so that they compare equal to the user's own id, which is lower-cased too.
// The raw timestamp is kept as the cursor because the parsed date loses digits beyond milliseconds
// and may even be a fallback.
ChatMessage messageOf(const MeetupMessageRow& row) {
  return ChatMessage{
      .id = text::lowercased(row.id),
      .senderID = text::lowercased(row.senderID),
      .body = row.body,
      .createdAt = parseBackendTimestamp(row.createdAt),
      .state = ChatMessage::State::sent,
      .cursor = row.createdAt,
  };
}

std::vector<ChatMessage> messagesOf(const std::vector<MeetupMessageRow>& rows) {
  std::vector<ChatMessage> messages;
  for (const MeetupMessageRow& row : rows) messages.push_back(messageOf(row));
  return messages;
}

// The result points into the store's own thread, so it must not be used after that thread changes
// or across a wait.
const ChatMessage* findMessage(const AppModel& model, const std::string& meetupID, const std::string& messageID) {
  const auto thread = model.chat.threads().find(meetupID);
  if (thread == model.chat.threads().end()) return nullptr;
  const auto found = std::find_if(thread->second.begin(), thread->second.end(),
                                  [&](const ChatMessage& message) { return message.id == messageID; });
  return found == thread->second.end() ? nullptr : &*found;
}

Awaitable<void> openChatOf(std::shared_ptr<AppModel> model, std::string meetupID) {
  // Both steps come before the first wait, so a message arriving while the page loads finds the
  // chat open and does not raise its unread count. They also take effect when signed out.
  model->chat.setOpenMeetup(meetupID);
  model->chat.clearUnread(meetupID);
  if (!model->isSignedIn()) co_return;
  const std::optional<std::vector<MeetupMessageRow>> page =
      co_await model->readOfSession(model->auth.listMeetupMessages(meetupID, std::nullopt, pageSize));
  // Without a page the thread stays as it was; the chat is still marked read below.
  if (page) model->chat.replacePage(meetupID, messagesOf(*page), olderMessagesBeyond(*page));
  co_await bestEffort(model->auth.markMeetupRead(meetupID));
}

// The latest page of every chat the store holds, as opening it would read it, then the
// unread counts; the open chat is marked read again.
Awaitable<void> catchUpChatOf(std::shared_ptr<AppModel> model) {
  if (!model->isSignedIn()) co_return;
  // A copy, because chats may be loaded while the loop waits, which would disturb a walk over the
  // store's own set.
  const std::set<std::string> loaded = model->chat.loaded();
  for (const std::string& meetupID : loaded) {
    const std::optional<std::vector<MeetupMessageRow>> page =
        co_await model->readOfSession(model->auth.listMeetupMessages(meetupID, std::nullopt, pageSize));
    if (page) model->chat.replacePage(meetupID, messagesOf(*page), olderMessagesBeyond(*page));
    // Checked after the page has come, so a chat opened or closed in the meantime is judged by its
    // present state.
    if (model->chat.openMeetup() == meetupID) co_await bestEffort(model->auth.markMeetupRead(meetupID));
  }
  // Comes last so that the counts are fetched after the open chat has been marked read.
  co_await model->refreshChatUnread();
}

Awaitable<void> loadOlderMessagesOf(std::shared_ptr<AppModel> model, std::string meetupID) {
  if (!model->isSignedIn() || !model->chat.hasOlder().contains(meetupID)) co_return;
  const auto thread = model->chat.threads().find(meetupID);
  if (thread == model->chat.threads().end()) co_return;
  // Pages are asked for before the oldest message the backend confirmed.
  const auto oldestSent = std::find_if(thread->second.begin(), thread->second.end(), [](const ChatMessage& message) {
    return message.state == ChatMessage::State::sent;
  });
  // A thread holding just unsent messages has no point to page from, so nothing is asked.
  if (oldestSent == thread->second.end() || !oldestSent->cursor) co_return;
  // Copied out before the wait, since the iterator may no longer be valid once the thread has
  // changed.
  const std::optional<std::string> cursor = oldestSent->cursor;
  const std::optional<std::vector<MeetupMessageRow>> page =
      co_await model->readOfSession(model->auth.listMeetupMessages(meetupID, cursor, pageSize));
  if (page) model->chat.prependOlder(meetupID, messagesOf(*page), olderMessagesBeyond(*page));
}

Awaitable<void> sendChatMessageOf(std::shared_ptr<AppModel> model, Clock& clock, std::string meetupID,
                                  std::string text) {
  // " hi " is sent as "hi", and a text of spaces and line breaks sends nothing.
  const std::string body = text::trimmed(text, text::TrimSet::whitespaceAndNewlines);
  if (body.empty()) co_return;
  const std::optional<std::string> user = model->auth.userID().get();
  if (!user) co_return;
  // The local id names this message in the store until the reply comes; markFailed, remove and
  // confirm are all called with it.
  ChatMessage message{
      .id = "tmp-" + makeUUID(),
      .senderID = text::lowercased(*user),
      .body = body,
      .createdAt = clock.now(),
      .state = ChatMessage::State::sending,
      .cursor = std::nullopt,
  };
  // Added before the request starts, so the message is in the thread while it is on its way.
  model->chat.append(meetupID, message);
  co_await model->deliverChatMessage(std::move(meetupID), std::move(message));
}

Awaitable<void> retryChatMessageOf(std::shared_ptr<AppModel> model, std::string meetupID, std::string messageID) {
  const ChatMessage* found = findMessage(*model, meetupID, messageID);
  // Only a failed message is sent again: a second tap while it is on its way sends nothing.
  if (!found || found->state != ChatMessage::State::failed) co_return;
  // Copied before the store is touched, because found points into the thread. The copy still says
  // failed, which does no harm: delivery reads its id and body and not its state.
  ChatMessage message = *found;
  model->chat.markSending(meetupID, messageID);
  co_await model->deliverChatMessage(std::move(meetupID), std::move(message));
}

// A refused text is taken off the chat and offered to the composer again.
void handBack(AppModel& model, const std::string& meetupID, const ChatMessage& message, std::string toast) {
  model.chat.remove(meetupID, message.id);
  // The whole map is copied and set again, so drafts of other chats stay. An earlier draft for
  // this meetup is overwritten.
  std::map<std::string, std::string> drafts = model.rejectedDraft.get();
  drafts[meetupID] = message.body;
  model.rejectedDraft.set(std::move(drafts));
  model.flashToast(std::move(toast), refusalToastSeconds);
}

// Used for first sends and retries alike; the message must already be in the store. No reply, or
// "sent" without a row, leaves it failed and open to a retry. A filtered or rate-limited text is
// removed and goes back to the composer instead. Any other status marks it failed and says that
// the chat is closed to the user.
Awaitable<void> deliverChatMessageOf(std::shared_ptr<AppModel> model, std::string meetupID, ChatMessage message) {
  const std::optional<MeetupMessageSendResult> reply =
      co_await bestEffort(model->auth.sendMeetupMessage(meetupID, message.body));
  if (!reply) {
    model->chat.markFailed(meetupID, message.id);
    co_return;
  }
  if (reply->status == "sent") {
    // The service's row carries its own id, so the local id is passed along to find the message it
    // belongs to.
    if (reply->message) model->chat.confirm(meetupID, message.id, messageOf(*reply->message));
    else model->chat.markFailed(meetupID, message.id);
  } else if (reply->status == "filtered") {
    handBack(*model, meetupID, message, "That message can't be sent. Please reword it.");
  } else if (reply->status == "rate_limited") {
    handBack(*model, meetupID, message, "You are sending messages too fast. Wait a moment.");
  } else {
    model->chat.markFailed(meetupID, message.id);
    model->flashToast("You can't write in this chat.", closedChatToastSeconds);
  }
}

// Holds the model weakly until the task runs, then strongly until the service has answered.
Awaitable<void> markReadOf(std::weak_ptr<AppModel> weakModel, std::string meetupID) {
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  co_await bestEffort(model->auth.markMeetupRead(std::move(meetupID)));
}

}  // namespace

// Passing a shared pointer keeps the model alive until the coroutine ends, even if the caller lets
// go of it.
Awaitable<void> AppModel::openChat(std::string meetupID) { return openChatOf(shared_from_this(), std::move(meetupID)); }

Awaitable<void> AppModel::catchUpChat() { return catchUpChatOf(shared_from_this()); }

Awaitable<void> AppModel::loadOlderMessages(std::string meetupID) {
  return loadOlderMessagesOf(shared_from_this(), std::move(meetupID));
}

Awaitable<void> AppModel::sendChatMessage(std::string meetupID, std::string text) {
  return sendChatMessageOf(shared_from_this(), delays, std::move(meetupID), std::move(text));
}

Awaitable<void> AppModel::retryChatMessage(std::string meetupID, std::string messageID) {
  return retryChatMessageOf(shared_from_this(), std::move(meetupID), std::move(messageID));
}

Awaitable<void> AppModel::deliverChatMessage(std::string meetupID, ChatMessage message) {
  return deliverChatMessageOf(shared_from_this(), std::move(meetupID), std::move(message));
}

void AppModel::receiveChatMessage(const MeetupMessageRow& row, const std::string& meetupID) {
  const ChatMessage message = messageOf(row);
  const std::optional<std::string> user = auth.userID().get();
  // True as well for the user's own messages written elsewhere: they join a loaded thread but
  // neither count as unread nor mark the chat read.
  const bool mine = user && message.senderID == text::lowercased(*user);
  // A chat that is not loaded gets no message here, since a thread with a single late row would
  // look like a full page; opening it reads the page.
  if (chat.loaded().contains(meetupID)) {
    // A repeated row, or the live copy of a reply that came first, changes nothing.
    if (findMessage(*this, meetupID, message.id)) return;
    chat.merge(meetupID, {message});
  }
  if (mine) return;
  // An open chat counts as read at once, which the service is told in a separate task; any other
  // chat gains an unread message.
  if (chat.openMeetup() == meetupID) startTask(markReadOf(weak_from_this(), meetupID));
  else chat.bumpUnread(meetupID);
}

}  // namespace quorvel
