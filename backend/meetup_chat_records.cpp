/*
 * Turns the chat's JSON into records and its parameters into JSON. Replies to calls are decoded
 * strictly and throw on a missing or mistyped member, while liveMeetupMessage returns nothing for
 * such a record. Both routes give ids the platform's UUID spelling, so a message has the same id
 * whether it came from a reply or live.
 */
#include "backend/meetup_chat_records.h"

#include <limits>

#include "backend/row_fields.h"
#include "platform/foundation/uuid.h"

namespace quorvel {

MeetupMessageRow decodeMeetupMessageRow(const json::Json& row) {
  json::requireObject(row, "the chat message");
  return {json::requirePlatformUUID(row, "id"), json::requirePlatformUUID(row, "sender_id"),
          json::requireText(row, "body"), json::requireText(row, "created_at")};
}

MeetupMessageSendResult decodeMeetupMessageSendResult(const json::Json& reply) {
  json::requireObject(reply, "the chat post reply");
  MeetupMessageSendResult result{json::requireText(reply, "status"), std::nullopt};
  const auto message = reply.find("message");
  // An absent and a null "message" both leave the result without one; a message that is present
  // but malformed still throws.
  if (message != reply.end() && !message->is_null()) result.message = decodeMeetupMessageRow(*message);
  return result;
}

MeetupUnreadRow decodeMeetupUnreadRow(const json::Json& row) {
  json::requireObject(row, "the unread count");
  // For example, 9223372036854775807 is accepted and 9223372036854775808 throws, as does the
  // fraction 1.5.
  const json::Json& unread = json::requireMember(row, "unread");
  // A count past the signed 64-bit range would wrap around to a wrong number.
  if (!unread.is_number_integer() ||
      (unread.is_number_unsigned() &&
       unread.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
    throw json::DecodingError("\"unread\" is not a signed 64-bit integer");
  return {json::requirePlatformUUID(row, "meetup_id"), unread.get<std::int64_t>()};
}

json::Json encode(const MessagesParams& params) {
  json::Json body = {{"p_meetup", params.pMeetup}};
  json::putIfPresent(body, "p_before", params.pBefore);
  body["p_limit"] = params.pLimit;
  return body;
}

json::Json encode(const SendMessageParams& params) { return {{"p_meetup", params.pMeetup}, {"p_body", params.pBody}}; }

json::Json encode(const MeetupIDParams& params) { return {{"p_meetup", params.pMeetup}}; }

std::optional<MeetupMessageRow> liveMeetupMessage(const json::Json& record) {
  // The pointer refers into the record and is null for a missing member as well as for one that is
  // no text.
  const auto text = [&](const char* key) -> const json::Json* {
    const auto member = record.find(key);
    return member != record.end() && member->is_string() ? &*member : nullptr;
  };
  if (!record.is_object()) return std::nullopt;
  const json::Json* id = text("id");
  if (!id || !isUUID(id->get<std::string>())) return std::nullopt;
  const json::Json* sender = text("sender_id");
  if (!sender || !isUUID(sender->get<std::string>())) return std::nullopt;
  // These checks must come before the reads below, because operator[] on a const object requires
  // the key to exist. "meetup_id" is not part of the result but is checked for watchMeetupChat,
  // which reads it next.
  if (!text("meetup_id") || !text("body") || !text("created_at")) return std::nullopt;
  return MeetupMessageRow{platformUUIDText(id->get<std::string>()), platformUUIDText(sender->get<std::string>()),
                          record["body"].get<std::string>(), record["created_at"].get<std::string>()};
}

}  // namespace quorvel
