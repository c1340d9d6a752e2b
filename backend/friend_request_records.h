#pragma once
// The replies of the friend-request calls (`request_friend_by_code`,
// `peek_friend_code`, the edge function `friends`, `friend_classmates`) and the body
// of that edge function. A refusal is a `status` word in a normal reply, which the
// callers turn into their messages.

#include <optional>
#include <string>
#include <vector>

#include "model/json_fields.h"

namespace quorvel {

struct FriendCodeResult {
  std::string status;
  std::optional<std::string> name;
  std::optional<int> limit;
};

FriendCodeResult decodeFriendCodeResult(const json::Json& reply);

struct InviteResult {
  std::string status;
  std::optional<std::string> name;
  std::optional<bool> emailSent;
  std::optional<bool> alreadyContacted;
  std::optional<int> limit;
};

InviteResult decodeInviteResult(const json::Json& reply);

// Optional members are left out when absent.
struct FriendActionBody {
  std::string action;
  std::optional<std::string> email;
  std::optional<std::vector<std::string>> notificationIDs;
};

json::Json encode(const FriendActionBody& body);

struct ClassmateRow {
  std::string friendID;
  int day = 0;
  std::string startTime;
  std::string endTime;
  std::string classID;
};

std::vector<ClassmateRow> decodeClassmateRows(const json::Json& reply);

}  // namespace quorvel
