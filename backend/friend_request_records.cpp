/*
 * Decodes the replies of the friend-request calls and builds the JSON their parameters are sent
 * as. Decoders check first that they hold an object, then read each field as required or optional,
 * so a reply of the wrong shape throws instead of giving a half-filled record.
 */
#include "backend/friend_request_records.h"

#include "backend/row_fields.h"

namespace quorvel {

namespace {

ClassmateRow decodeClassmateRow(const json::Json& row) {
  json::requireObject(row, "a classmate row");
  // The values fill the struct by position, so their order must follow its members; swapping the
  // two times would still compile.
  return {json::requirePlatformUUID(row, "friend_id"), json::requireInteger(row, "day"),
          json::requireText(row, "start_time"), json::requireText(row, "end_time"),
          json::requirePlatformUUID(row, "class_id")};
}

}  // namespace

FriendCodeResult decodeFriendCodeResult(const json::Json& reply) {
  json::requireObject(reply, "the friend code reply");
  return {json::requireText(reply, "status"), json::optionalText(reply, "name"), json::optionalInteger(reply, "limit")};
}

InviteResult decodeInviteResult(const json::Json& reply) {
  json::requireObject(reply, "the invitation reply");
  return {json::requireText(reply, "status"), json::optionalText(reply, "name"),
          json::optionalBoolean(reply, "email_sent"), json::optionalBoolean(reply, "already_contacted"),
          json::optionalInteger(reply, "limit")};
}

json::Json encode(const RespondParams& params) {
  return {{"p_friendship", params.pFriendship}, {"p_accept", params.pAccept}};
}
// The double braces matter: a list holding one pair of key and value becomes an object, here
// {"p_ref": "..."}, while a single pair of braces would give an array of two texts.
json::Json encode(const RefParams& params) { return {{"p_ref", params.pRef}}; }
json::Json encode(const FriendParams& params) { return {{"p_friend", params.pFriend}}; }
json::Json encode(const CodeParams& params) { return {{"p_code", params.pCode}}; }
json::Json encode(const SubjectParams& params) { return {{"p_subject", params.pSubject}}; }

json::Json encode(const FriendActionBody& body) {
  // The action is always written; the other two keys are added only when they hold a value.
  json::Json object = {{"action", body.action}};
  json::putIfPresent(object, "email", body.email);
  json::putIfPresent(object, "notification_ids", body.notificationIDs);
  return object;
}

std::vector<ClassmateRow> decodeClassmateRows(const json::Json& reply) {
  return json::decodeRows<ClassmateRow>(reply, "the classmates", decodeClassmateRow);
}

}  // namespace quorvel
