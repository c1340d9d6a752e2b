/*
 * Carries the meetup chat between the app and the backend. Paging, posting, unread counts and read
 * marks are calls to database functions: each checks for a user, sends its parameters and, where a
 * result is wanted, decodes the reply strictly, so that a malformed one throws. New messages come
 * over a realtime channel instead, where a record that can't be read is skipped and the watch goes
 * on.
 */
#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "backend/realtime_message.h"
#include "backend/row_fields.h"
#include "platform/foundation/uuid.h"

#include "backend/meetup_chat_records.h"

namespace quorvel {

namespace {

// Built outside the coroutines: g++ 12 destroys the temporaries of a co_await expression twice.
json::Json pageParameters(const std::string& meetupID, const std::optional<std::string>& before, int limit) {
  return encode(MessagesParams{meetupID, before, limit});
}
json::Json postParameters(const std::string& meetupID, const std::string& body) {
  return encode(SendMessageParams{meetupID, body});
}
json::Json meetupParameters(const std::string& meetupID) { return encode(MeetupIDParams{meetupID}); }
// No meetup is named, so one channel serves all the chats the user may read, and onInsert is given
// the meetup's id to tell them apart.
const PostgresChangeFilter chatInserts{"INSERT", "public", "meetup_messages", ""};

}  // namespace

// The arguments are taken by value because the coroutine may go on after the caller's strings are
// gone.
Awaitable<std::vector<MeetupMessageRow>> AuthService::listMeetupMessages(std::string meetupID,
                                                                         std::optional<std::string> before, int limit) {
  requireUser();
  const json::Json reply = co_await backend.rpc("list_meetup_messages", pageParameters(meetupID, before, limit));
  co_return json::decodeRows<MeetupMessageRow>(reply, "the chat messages", decodeMeetupMessageRow);
}

Awaitable<MeetupMessageSendResult> AuthService::sendMeetupMessage(std::string meetupID, std::string body) {
  requireUser();
  co_return decodeMeetupMessageSendResult(co_await backend.rpc("send_meetup_message", postParameters(meetupID, body)));
}

Awaitable<std::vector<MeetupUnreadRow>> AuthService::meetupUnreadCounts() {
  requireUser();
  const json::Json reply = co_await backend.rpc("meetup_unread_counts", json::Json::object());
  co_return json::decodeRows<MeetupUnreadRow>(reply, "the unread counts", decodeMeetupUnreadRow);
}

Awaitable<void> AuthService::markMeetupRead(std::string meetupID) {
  requireUser();
  co_await backend.rpc("mark_meetup_read", meetupParameters(meetupID));
}

// The client is held by reference across every suspension, so it must outlive the watch.
Awaitable<void> AuthService::watchMeetupChat(BackendClient& client,
                                             std::function<void(MeetupMessageRow, std::string)> onInsert,
                                             std::function<void()> onRejoin) {
  // A fresh UUID gives each watch a channel of its own, even when two run on one client.
  RealtimeChannel channel = client.realtime().channel("meetup-chat-" + makeUUID());
  // The stream and the rejoin handler are set up before subscribe(), so that a change arriving
  // right after the join is not lost.
  const AsyncStream<PostgresChange> inserts = channel.onPostgresChange(chatInserts);
  if (onRejoin) channel.onRejoin(std::move(onRejoin));
  // A refused or unreachable subscription only means that no messages come (the client
  // goes on rejoining); a cancellation ends the watch, and the channel goes either way.
  bool listening = true;
  try {
    co_await channel.subscribe();
  } catch (...) {
    listening = !isCancellation(std::current_exception());
  }
  try {
    while (listening) {
      std::optional<PostgresChange> change = co_await inserts.next();
      if (!change) break;
      // A message is returned only if "meetup_id" is a text, which is what makes reading it on the
      // next line valid.
      if (std::optional<MeetupMessageRow> message = liveMeetupMessage(change->record))
        onInsert(std::move(*message), lowercased(change->record["meetup_id"].get<std::string>()));
    }
  } catch (...) {
    if (!isCancellation(std::current_exception())) throw;
  }
  channel.remove();
}

}  // namespace quorvel
