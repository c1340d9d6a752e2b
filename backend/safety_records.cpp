/*
 * Converts between the safety records and JSON: a row decoder applied to each element of a reply
 * array, and encoders that name the procedures' parameters.
 */
#include "backend/safety_records.h"

#include "backend/row_fields.h"

namespace quorvel {

namespace {

BlockedUserRow decodeBlockedUserRow(const json::Json& row) {
  json::requireObject(row, "a blocked entry");
  // The initialisers follow the field order of BlockedUserRow; swapping name and email would still
  // compile.
  return {json::optionalPlatformUUID(row, "user_id"), json::requireText(row, "name"), json::optionalText(row, "email")};
}

}  // namespace

std::vector<BlockedUserRow> decodeBlockedUserRows(const json::Json& reply) {
  return json::decodeRows<BlockedUserRow>(reply, "the blocked list", decodeBlockedUserRow);
}

json::Json encode(const EmailParams& params) { return {{"p_email", params.pEmail}}; }
json::Json encode(const UserParams& params) { return {{"p_user", params.pUser}}; }

json::Json encode(const ReportParams& params) {
  json::Json object = {{"p_user", params.pUser}, {"p_reason", params.pReason}, {"p_details", params.pDetails}};
  // The three members above are written even when their text is empty; these two depend on
  // presence.
  json::putIfPresent(object, "p_meetup", params.pMeetup);
  json::putIfPresent(object, "p_message", params.pMessage);
  return object;
}

ReportResult decodeReportResult(const json::Json& reply) {
  json::requireObject(reply, "the report reply");
  return {json::requireText(reply, "status")};
}

}  // namespace quorvel
