#pragma once
// A meetup's chat as the backend keeps it: messages, the reply to a post, the unread
// counts, and the parameters of the chat's database functions.

#include <cstdint>
#include <optional>
#include <string>

#include "model/json_value.h"

namespace quorvel {

struct MeetupMessageRow {
  std::string id;
  std::string senderID;
  std::string body;
  std::string createdAt;

  friend bool operator==(const MeetupMessageRow&, const MeetupMessageRow&) = default;
};

MeetupMessageRow decodeMeetupMessageRow(const json::Json& row);

struct MeetupMessageSendResult {
  std::string status;
  std::optional<MeetupMessageRow> message;

  friend bool operator==(const MeetupMessageSendResult&, const MeetupMessageSendResult&) = default;
};

MeetupMessageSendResult decodeMeetupMessageSendResult(const json::Json& reply);

struct MeetupUnreadRow {
  std::string meetupID;
  std::int64_t unread = 0;

  friend bool operator==(const MeetupUnreadRow&, const MeetupUnreadRow&) = default;
};

MeetupUnreadRow decodeMeetupUnreadRow(const json::Json& row);

struct MessagesParams {
  std::string pMeetup;
  std::optional<std::string> pBefore;  // the key is left out when absent
  int pLimit = 40;
};

struct SendMessageParams {
  std::string pMeetup;
  std::string pBody;
};

struct MeetupIDParams {
  std::string pMeetup;
};

json::Json encode(const MessagesParams& params);
json::Json encode(const SendMessageParams& params);
json::Json encode(const MeetupIDParams& params);

// A live insert's record as a message, or none when a member is missing or malformed.
std::optional<MeetupMessageRow> liveMeetupMessage(const json::Json& record);

}  // namespace quorvel
