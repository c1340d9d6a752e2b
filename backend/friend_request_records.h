#pragma once
// The replies of the friend-request calls (`request_friend_by_code`,
// `peek_friend_code`, the edge function `friends`, `friend_classmates`) and the body
// of that edge function. A refusal is a `status` word in a normal reply, which the
// callers turn into their messages.

#include <optional>
#include <string>
#include <vector>

#include "model/json_value.h"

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

// The parameters of the friendship calls, each key always written; identifiers go
// as the text the caller holds.
struct RespondParams {
  std::string pFriendship;
  bool pAccept = false;
};
struct RefParams {
  std::string pRef;
};
struct FriendParams {
  std::string pFriend;
};
struct CodeParams {
  std::string pCode;
};
struct SubjectParams {
  std::string pSubject;
};

json::Json encode(const RespondParams& params);
json::Json encode(const RefParams& params);
json::Json encode(const FriendParams& params);
json::Json encode(const CodeParams& params);
json::Json encode(const SubjectParams& params);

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
